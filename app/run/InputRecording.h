#pragma once
// InputRecording: every input of a run (keys, mouse motion, touches, taps, virtual buttons and
// keys, device tilt), with the seed, the frame time, the starting level and the starting
// preference store, so that a run can be played back bit-exactly: the same frames see the same
// input, so the game does the same, the transcript and the final store come out the same.
//
// File format (JSON lines, one object per line, written as the run goes):
//   {"fieldops_recording":1,"seed":7,"frame_time":0.016666666666666666,"level":"",
//    "store":[["PracticeComplete","int",1],["name","string","Zed"],...]}
//   {"f":312,"e":"key","code":119,"down":true}       input sent before frame 312
//   {"f":313,"e":"look","x":-4.5,"y":0}
//   {"f":380,"e":"tap","x":490,"y":268}
//   {"f":380,"e":"note","name":"bot: ..."}          a line of the bot in the transcript
//   {"end":4021,"outcome":"done: ..."}              the run ended after frame 4021
// Numbers are written so that reading them back gives the same float and double.
//
// Sections: input events · applying · recording · reading.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "app/run/StoreSnapshot.h"

namespace fieldops {

// ---- Input events ----
struct InputEvent {
    enum class Kind {
        Key,        // code, down: a keyboard key or mouse button (engine::KeyCode)
        Look,       // x, y: mouse motion with the pointer locked
        TouchBegin, // code (finger), x, y
        TouchMove,  // code, x, y
        TouchEnd,   // code
        Tap,        // x, y: a tap on the UI at a screen point (through the EventSystem)
        VButton,    // name, down: a virtual button of the touch controls layer
        VKey,       // code, down: a virtual key of the touch controls layer
        Tilt,       // x, y, z: device acceleration in g
        Note,       // name: a line the bot wrote into the transcript (no input)
    };
    static InputEvent Of(Kind kind, int code = 0, bool down = false, float x = 0.f, float y = 0.f,
                         float z = 0.f, std::string name = {}) {
        InputEvent e;
        e.kind = kind;
        e.code = code;
        e.down = down;
        e.x = x;
        e.y = y;
        e.z = z;
        e.name = std::move(name);
        return e;
    }

    int64_t frame = 0; // sent before this frame (engine frame count at the time)
    Kind kind = Kind::Key;
    int code = 0;
    bool down = false;
    float x = 0.f, y = 0.f, z = 0.f;
    std::string name;
    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

// ---- Applying ----
// Hands the event to the engine the way the platform layer would (InputDevice, the current
// EventSystem, the touch kit's virtual input). A tap with no EventSystem in the scene is lost,
// as on a device.
void ApplyInput(const InputEvent& event);

// ---- Recording ----
struct RecordingHeader {
    uint32_t seed = 0;
    double frameTime = 1.0 / 60.0;
    std::string level;
    std::vector<StoreRow> store; // the preference store the run started from
};

class InputRecorder {
public:
    // False, with `error` set, when the file cannot be written.
    bool Open(const std::string& path, const RecordingHeader& header, std::string& error);
    void Write(const InputEvent& event);
    // The run ended after `lastFrame`; `outcome` is how the bot's plan ended ("done: ...",
    // "stopped: ...").
    void Finish(int64_t lastFrame, const std::string& outcome);
    bool isOpen() const { return out_.is_open(); }

private:
    std::ofstream out_;
};

// ---- Reading ----
struct Recording {
    RecordingHeader header;
    std::vector<InputEvent> events; // in the order they were sent
    int64_t lastFrame = -1;         // -1: the recording was cut off (the run did not end)
    std::string outcome;            // how the bot's plan ended
};
// False, with `error` naming the file and line, when the file is missing or malformed.
bool ReadRecording(const std::string& path, Recording& out, std::string& error);

} // namespace fieldops

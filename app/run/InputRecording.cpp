/*
 * Turns input events into JSON lines and back, and carries them out on the engine's input layers.
 * InputRecorder writes a header line, then one line per event, then an end line; ReadRecording
 * accepts that layout and checks it while filling a Recording. The conversion helpers report bad
 * data by throwing, and ReadRecording turns that into an error with the line number. ApplyInput
 * serves live runs and replays alike, so both reach the game by the same route.
 */
#include "app/run/InputRecording.h"

#include <map>
#include <nlohmann/json.hpp>
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"
#include "kits/touch/VirtualInput.h"

namespace fieldops {

using nlohmann::json;
using Kind = InputEvent::Kind;

namespace {

// Used in both directions, for writing and for reading. A new kind needs an entry here, or at()
// throws when such an event is recorded.
const std::map<Kind, const char*>& KindNames() {
    static const std::map<Kind, const char*> names = {
        {Kind::Key, "key"},
        {Kind::Look, "look"},
        {Kind::TouchBegin, "touch_begin"},
        {Kind::TouchMove, "touch_move"},
        {Kind::TouchEnd, "touch_end"},
        {Kind::Tap, "tap"},
        {Kind::VButton, "vbutton"},
        {Kind::VKey, "vkey"},
        {Kind::Tilt, "tilt"},
        {Kind::Note, "note"},
    };
    return names;
}

// Writes only the fields the kind uses, so lines stay short. Floats are widened to double, which
// is exact, so reading them back as float gives the same value.
json EventToJson(const InputEvent& e) {
    json j = {{"f", e.frame}, {"e", KindNames().at(e.kind)}};
    switch (e.kind) {
    case Kind::Key:
    case Kind::VKey:
        j["code"] = e.code;
        j["down"] = e.down;
        break;
    case Kind::VButton:
        j["name"] = e.name;
        j["down"] = e.down;
        break;
    case Kind::Note:
        j["name"] = e.name;
        break;
    case Kind::Look:
    case Kind::Tap:
        j["x"] = e.x;
        j["y"] = e.y;
        break;
    case Kind::TouchBegin:
    case Kind::TouchMove:
        j["code"] = e.code;
        j["x"] = e.x;
        j["y"] = e.y;
        break;
    case Kind::TouchEnd:
        j["code"] = e.code;
        break;
    case Kind::Tilt:
        j["x"] = e.x;
        j["y"] = e.y;
        j["z"] = e.z;
        break;
    }
    return j;
}

// The frame and the kind are required and at() throws without them. The other fields are optional
// here: one that is absent keeps the default of InputEvent, so a key line without "down" reads as
// a release.
InputEvent EventFromJson(const json& j) {
    InputEvent e;
    e.frame = j.at("f").get<int64_t>();
    const std::string kind = j.at("e").get<std::string>();
    bool known = false;
    for (const auto& [k, name] : KindNames())
        if (kind == name) {
            e.kind = k;
            known = true;
        }
    if (!known) throw std::runtime_error("unknown input kind '" + kind + "'");
    if (j.contains("code")) e.code = j.at("code").get<int>();
    if (j.contains("down")) e.down = j.at("down").get<bool>();
    if (j.contains("name")) e.name = j.at("name").get<std::string>();
    if (j.contains("x")) e.x = j.at("x").get<float>();
    if (j.contains("y")) e.y = j.at("y").get<float>();
    if (j.contains("z")) e.z = j.at("z").get<float>();
    return e;
}

// Each row becomes a triple of key, type name and value. The type name is needed because a JSON
// number alone does not tell reliably whether an int or a float was stored. A value has one type
// at a time, so no row is written twice.
json StoreToJson(const std::vector<StoreRow>& rows) {
    json out = json::array();
    for (const StoreRow& row : rows) {
        if (auto* i = std::get_if<int>(&row.value)) out.push_back({row.key, "int", *i});
        if (auto* f = std::get_if<float>(&row.value)) out.push_back({row.key, "float", *f});
        if (auto* s = std::get_if<std::string>(&row.value)) out.push_back({row.key, "string", *s});
    }
    return out;
}

// The inverse of StoreToJson. A short row, a wrong value type or an unknown type name throws, so a
// damaged store is refused instead of being restored in part.
std::vector<StoreRow> StoreFromJson(const json& j) {
    std::vector<StoreRow> rows;
    for (const json& item : j) {
        StoreRow row;
        row.key = item.at(0).get<std::string>();
        const std::string type = item.at(1).get<std::string>();
        if (type == "int") {
            row.value = item.at(2).get<int>();
        } else if (type == "float") {
            row.value = item.at(2).get<float>();
        } else if (type == "string") {
            row.value = item.at(2).get<std::string>();
        } else {
            throw std::runtime_error("unknown store value type '" + type + "'");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void ApplyInput(const InputEvent& e) {
    using engine::InputDevice;
    using engine::KeyCode;
    // Finger numbers and key codes are passed on as recorded, without a range check.
    switch (e.kind) {
    case Kind::Key:
        if (e.down) {
            InputDevice::PressKey(KeyCode(e.code));
        } else {
            InputDevice::ReleaseKey(KeyCode(e.code));
        }
        break;
    case Kind::Look:
        InputDevice::AddMouseDelta({e.x, e.y});
        break;
    case Kind::TouchBegin:
        InputDevice::BeginTouch(e.code, {e.x, e.y});
        break;
    case Kind::TouchMove:
        InputDevice::MoveTouch(e.code, {e.x, e.y});
        break;
    case Kind::TouchEnd:
        InputDevice::EndTouch(e.code);
        break;
    case Kind::Tap:
        if (engine::EventSystem* events = engine::EventSystem::current()) events->Tap({e.x, e.y});
        break;
    case Kind::VButton:
        if (e.down) {
            touchkit::VirtualInput::PressButton(e.name);
        } else {
            touchkit::VirtualInput::ReleaseButton(e.name);
        }
        break;
    case Kind::VKey:
        if (e.down) {
            touchkit::VirtualInput::PressKey(KeyCode(e.code));
        } else {
            touchkit::VirtualInput::ReleaseKey(KeyCode(e.code));
        }
        break;
    case Kind::Tilt:
        InputDevice::SetAcceleration({e.x, e.y, e.z});
        break;
    // Notes are no input; the callers in RunAutoplay write them to the transcript themselves.
    case Kind::Note:
        break;
    }
}

bool InputRecorder::Open(const std::string& path, const RecordingHeader& header,
                         std::string& error) {
    // An existing file at this path is emptied, so its earlier recording is lost.
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + path;
        return false;
    }
    // The number is the format marker that ReadRecording insists on. dump() without indentation
    // escapes line breaks inside strings, so each object stays on one line.
    const json head = {{"fieldops_recording", 1},
                       {"seed", header.seed},
                       {"frame_time", header.frameTime},
                       {"level", header.level},
                       {"store", StoreToJson(header.store)}};
    out_ << head.dump() << '\n';
    // Flushing pushes the header out now, so a write that fails shows in the stream state returned
    // below.
    out_.flush();
    return bool(out_);
}

void InputRecorder::Write(const InputEvent& event) {
    // Does nothing without an open file, which lets the run send its events here whether or not it
    // is being recorded.
    if (!out_.is_open()) return;
    out_ << EventToJson(event).dump() << '\n';
}

void InputRecorder::Finish(int64_t lastFrame, const std::string& outcome) {
    if (!out_.is_open()) return;
    out_ << json{{"end", lastFrame}, {"outcome", outcome}}.dump() << '\n';
    // Closing also turns later Write and Finish calls into no-ops, so nothing can follow the end
    // line.
    out_.close();
}

bool ReadRecording(const std::string& path, Recording& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the recording " + path;
        return false;
    }
    // Clears what an earlier use left in the caller's object. When reading fails later on, it may
    // hold the part read so far.
    out = Recording{};
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            // Blank lines are counted too, so the number in an error matches the line in the file.
            ++number;
            if (line.empty()) continue;
            const json j = json::parse(line);
            // The header must be on the very first line, since all later lines are taken as events
            // or the end.
            if (number == 1) {
                if (!j.is_object() || j.value("fieldops_recording", 0) != 1)
                    throw std::runtime_error("not a fieldops recording");
                out.header.seed = j.at("seed").get<uint32_t>();
                out.header.frameTime = j.at("frame_time").get<double>();
                out.header.level = j.at("level").get<std::string>();
                out.header.store = StoreFromJson(j.at("store"));
                // Zero and negative steps are refused, as are steps over a second; 1/60 passes and
                // so does exactly 1.0.
                if (!(out.header.frameTime > 0.0 && out.header.frameTime <= 1.0))
                    throw std::runtime_error("frame_time out of range");
            } else if (j.contains("end")) {
                // Without this line lastFrame stays at -1, and RunAutoplay works out a stopping
                // point from the last event.
                out.lastFrame = j.at("end").get<int64_t>();
                out.outcome = j.value("outcome", std::string());
            } else {
                InputEvent e = EventFromJson(j);
                // Equal frames are allowed, as several inputs can precede one frame: 380 after 380
                // passes, 379 after 380 does not. The replay loop relies on this order.
                if (!out.events.empty() && e.frame < out.events.back().frame)
                    throw std::runtime_error("events out of frame order");
                out.events.push_back(std::move(e));
            }
        }
    } catch (const std::exception& e) {
        // Parse errors, absent fields and the checks above all end here, giving for example
        // "run.jsonl:3: unknown input kind 'x'".
        error = path + ":" + std::to_string(number) + ": " + e.what();
        return false;
    }
    // An empty file never enters the loop, so nothing was thrown and it has to be caught
    // separately.
    if (number == 0) {
        error = path + ": empty recording";
        return false;
    }
    return true;
}

} // namespace fieldops

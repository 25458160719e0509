// The recording file: every kind of input and the starting store read back exactly as written.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include "app/run/InputRecording.h"

namespace {

using fieldops::InputEvent;
using Kind = InputEvent::Kind;

// InputEvent::Of takes no frame number, so the frame is stamped on the finished event afterwards.
InputEvent Make(int64_t frame, Kind kind, int code, bool down, float x, float y, float z,
                std::string name) {
    InputEvent e = InputEvent::Of(kind, code, down, x, y, z, std::move(name));
    e.frame = frame;
    return e;
}

} // namespace

TEST(InputRecording, EveryEventAndTheStoreReadBackBitForBit) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "fieldops-recording-test.rec").string();
    fieldops::RecordingHeader header;
    // Larger than 2147483647, the top of a signed 32-bit integer, so a seed read back through a
    // plain int would not compare equal.
    header.seed = 4000000000u;
    header.frameTime = 1.0 / 60.0;
    header.level = "Mission";
    // One value of each kind: whole number, float and string. The quotes, line break and tab must
    // be escaped on writing and restored on reading.
    header.store = {{"a", 1}, {"b", 0.1f}, {"c \"quoted\"\nline", std::string("x\ty")}};
    // Values that do not survive a short decimal form: thirds, tiny and huge floats.
    const std::vector<InputEvent> events = {
        Make(0, Kind::Key, 119, true, 0, 0, 0, ""),
        Make(1, Kind::Look, 0, false, 1.f / 3.f, -7.0000005f, 0, ""),
        Make(2, Kind::Tap, 0, false, 490.f, 268.25f, 0, ""),
        Make(3, Kind::TouchBegin, 2, false, 1e-30f, 3.4e38f, 0, ""),
        Make(3, Kind::TouchMove, 2, false, 10.5f, 20.75f, 0, ""),
        Make(4, Kind::TouchEnd, 2, false, 0, 0, 0, ""),
        Make(5, Kind::VButton, 0, true, 0, 0, 0, "Fire"),
        Make(6, Kind::VKey, 106, false, 0, 0, 0, ""),
        Make(7, Kind::Tilt, 0, false, 0.1f, -0.2f, -0.97f, ""),
        Make(8, Kind::Note, 0, false, 0, 0, 0, "bot: \"quoted\" note"),
    };
    std::string error;
    {
        // The recorder lives only in this block, so it is destroyed before the file is read back.
        fieldops::InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(path, header, error)) << error;
        for (const InputEvent& e : events)
            recorder.Write(e);
        // The last event is at frame 8, so 99 can only come back if the closing frame is stored by
        // itself.
        recorder.Finish(99, "done: all of it");
    }
    fieldops::Recording read;
    ASSERT_TRUE(fieldops::ReadRecording(path, read, error)) << error;
    EXPECT_EQ(read.header.seed, header.seed);
    // An exact comparison, not a near one: 1/60 must keep enough digits to give the same double.
    EXPECT_EQ(read.header.frameTime, header.frameTime);
    EXPECT_EQ(read.header.level, header.level);
    EXPECT_EQ(read.header.store, header.store);
    EXPECT_EQ(read.events, events);
    EXPECT_EQ(read.lastFrame, 99);
    EXPECT_EQ(read.outcome, "done: all of it");
    std::remove(path.c_str());
}

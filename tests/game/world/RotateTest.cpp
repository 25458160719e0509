// The scenery animators: spinning props, the input-driven cube and the checkpoint arrow.
#include "game/world/Rotate.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCode.h"
#include "kits/touch/InputUtility.h"
#include "game/world/ArrowDirection.h"
#include "game/world/SimpleCube.h"
#include "tests/game/mission/CheckPointControllerFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// The rotation after one second, relative to the start, as an angle about the spun axis.
float AngleAfterOneSecond(double fps, Rotate::Axis axis, float timeScale) {
    engine::Engine engine;
    // Rotate turns by a fixed step per frame, so the frame time sets how many steps fit into the
    // second.
    engine.SetFrameTime(1.0 / fps);
    engine::Time::SetTimeScale(timeScale);
    GameObject* prop = GameObject::Create("Prop");
    prop->transform().SetRotation(engine::Euler(0.f, 30.f, 0.f)); // spun about its own axes
    auto* spin = prop->AddComponent<Rotate>();
    spin->axis = axis;
    spin->speed = 2.f;
    const engine::Quaternion start = prop->transform().rotation();
    engine.RunFor(1.0);
    // Removing the start rotation leaves just the turn made since, in the prop's own frame. The
    // angle carries no sign, so it tells how far the prop turned, not which way.
    const engine::Quaternion delta = glm::inverse(start) * prop->transform().rotation();
    return glm::degrees(glm::angle(delta));
}

TEST(Rotate, TurnsByItsSpeedEveryFrameWhateverTheFrameTimeOrTimeScale) {
    // speed 2: 120 degrees a second at 60 frames per second, 60 at 30.
    EXPECT_NEAR(AngleAfterOneSecond(60.0, Rotate::Axis::Y_axis, 1.f), 120.f, 0.05f);
    EXPECT_NEAR(AngleAfterOneSecond(30.0, Rotate::Axis::Y_axis, 1.f), 60.f, 0.05f);
    // Half time scale still gives 60 frames of 2 degrees, so the result stays at 120.
    EXPECT_NEAR(AngleAfterOneSecond(60.0, Rotate::Axis::X_axis, 0.5f), 120.f, 0.05f);
    EXPECT_NEAR(AngleAfterOneSecond(30.0, Rotate::Axis::Z_axis, 1.f), 60.f, 0.05f);
    // The value 3 is none of the three axes used above, and such a prop must stand still.
    EXPECT_NEAR(AngleAfterOneSecond(60.0, static_cast<Rotate::Axis>(3), 1.f), 0.f, 0.01f);
}

TEST(Rotate, TurnsAboutItsOwnAxis) {
    engine::Engine engine;
    GameObject* prop = GameObject::Create("Prop");
    prop->transform().SetRotation(engine::Euler(0.f, 0.f, 90.f)); // own x points up
    auto* spin = prop->AddComponent<Rotate>();
    spin->axis = Rotate::Axis::X_axis;
    spin->speed = 3.f;
    const Vector3 right = prop->transform().right();
    // Ten frames at speed 3 make 30 degrees, far enough for the change of forward to be plain.
    engine.RunFrames(10);
    EXPECT_TRUE(engine::ApproxEqual(prop->transform().right(), right)); // its axis stays put
    // The starting roll about z leaves forward at (0, 0, 1), so a different forward proves that
    // the prop turned at all.
    EXPECT_FALSE(engine::ApproxEqual(prop->transform().forward(), Vector3{0.f, 0.f, 1.f}));
}

TEST(SimpleCube, MovesAlongItsOwnAxesAtMoveSpeedFromTheMovementAxes) {
    engine::Engine engine;
    GameObject* cube = GameObject::Create("Cube");
    cube->transform().SetRotation(engine::Euler(0.f, 90.f, 0.f)); // own x is world -z
    cube->AddComponent<SimpleCube>();
    engine.RunFor(0.5);
    EXPECT_TRUE(engine::ApproxEqual(cube->transform().position(), Vector3{0.f, 0.f, 0.f}));

    engine::InputDevice::PressKey(engine::KeyCode::RightArrow);
    engine.RunFor(0.5); // the smoothed axis reaches full deflection
    const Vector3 from = cube->transform().position();
    engine.RunFor(1.0);
    // Measured only once the axis is at full deflection, so the ramp-up does not shorten the
    // distance. One second at speed 5 along own x gives -5 on world z.
    const Vector3 moved = cube->transform().position() - from;
    EXPECT_NEAR(moved.x, 0.f, 1e-3f);
    EXPECT_NEAR(moved.z, -5.f, 1e-3f);

    // A scene input utility that leaves the keyboard out decides.
    GameObject::Create("Input")->AddComponent<touchkit::InputUtility>()->useKeyboard = false;
    engine.Step();
    const Vector3 held = cube->transform().position();
    // The key is still held down during this wait, so the cube stands still because of the utility
    // and not because of a release.
    engine.RunFor(0.5);
    EXPECT_TRUE(engine::ApproxEqual(cube->transform().position(), held));
    engine::InputDevice::ReleaseKey(engine::KeyCode::RightArrow);
}

TEST(ArrowDirection, PointsAtTheShownCheckpointTheMomentItChanges) {
    cptest::ChainScene s;
    s.Start();
    GameObject* arrow = GameObject::Create("GuideArrow");
    arrow->transform().SetPosition({10.f, 5.f, -30.f});
    arrow->AddComponent<ArrowDirection>();
    // The order jumps forwards and back, so the arrow has to follow the checkpoint shown and can't
    // just count upwards.
    for (int next : {5, 2, 13}) {
        SCOPED_TRACE(next);
        s.chain->showNext(next, false);
        // A single frame is allowed, so an arrow that eased towards its target would fail the
        // check.
        s.engine.Step();
        const Vector3 towards =
            engine::Normalize(s.PositionOf(next) - arrow->transform().position());
        EXPECT_TRUE(engine::ApproxEqual(arrow->transform().forward(), towards));
        // Forward alone would also match an arrow rolled upside down about its pointing direction.
        EXPECT_GT(arrow->transform().up().y, 0.f); // upright
    }
    EXPECT_TRUE(s.NoErrors());
}

} // namespace

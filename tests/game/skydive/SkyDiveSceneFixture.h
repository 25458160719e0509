#pragma once
// The sky-dive level, content/scenes/SkyDive.json, loaded by name through the scene manager with
// every component type of the game registered, and run headless. The fixture plays it the way a
// player would: taps on the scene's buttons, and steering through the scene's own controls
// (joystick touches, device tilt, touch-pad drags).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputDevice.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "kits/touch/Joystick.h"
#include "game/GameComponents.h"
#include "game/skydive/SkyDiver.h"
#include "game/skydive/SkyDiverHelicopter.h"
#include "game/skydive/SkyDiverUI.h"
#include "tests/game/GameContent.h"

namespace skydivetest {

using engine::GameObject;
using engine::Vector3;
using States = SkyDiver::SkyDiver::States;

using gamecontent::Joined;

class SkyDiveScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gamecontent::UseGameContent())
            << "no content folder above " << std::filesystem::current_path();
    }

    // Loads the level by name; `beforeFirstFrame` may change scene settings (the opening) after
    // the objects exist and before their first frame. Ends after the first frame.
    template <class F> void Load(F beforeFirstFrame) {
        engine::SceneManager::LoadScene("SkyDive");
        engine.Step(); // the switch happens at the end of this frame
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "SkyDive")
            << "errors:" << Joined(engine.log().Errors());
        diver_ = engine::FindObjectOfType<SkyDiver::SkyDiver>(true);
        ASSERT_TRUE(diver_) << "no SkyDiver in the scene";
        beforeFirstFrame();
        engine.Step(); // the first frame: Start of every behaviour
    }
    void Load() {
        Load([] {});
    }

    void ExpectNoErrors() {
        const std::vector<std::string> errors = engine.log().Errors();
        EXPECT_TRUE(errors.empty()) << "errors:" << Joined(errors);
    }

    // The diver's own objects ("SkyDiver/Canopy") are found wherever he hangs (in the helicopter
    // after boarding).
    GameObject& At(const std::string& path) {
        if (path == "SkyDiver") return diver_->gameObject();
        if (path.rfind("SkyDiver/", 0) == 0) {
            if (engine::Transform* t = diver_->transform().Find(path.substr(9)))
                return t->gameObject();
            throw std::runtime_error("no object " + path);
        }
        return gamecontent::ObjectAt(engine.activeScene(), path);
    }
    template <class T> T& At(const std::string& path) {
        T* c = At(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    bool Active(const std::string& path) { return At(path).activeInHierarchy(); }

    SkyDiver::SkyDiver& Diver() { return *diver_; }
    SkyDiver::SkyDiverHelicopter& Heli() { return At<SkyDiver::SkyDiverHelicopter>("Helicopter"); }
    SkyDiver::SkyDiverUI& Ui() { return At<SkyDiver::SkyDiverUI>("SkyDiveControls"); }

    // A tap on the middle of a scene button through the event system, as a finger delivers it;
    // true when it reached that button.
    bool Tap(const std::string& path) {
        GameObject& button = At(path);
        engine::Vector3 corners[4];
        At<engine::RectTransform>(path).GetWorldCorners(corners);
        const Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        engine::EventSystem* events = engine::EventSystem::current();
        if (!events || !button.activeInHierarchy()) return false;
        return events->Tap({middle.x, middle.y}) == &button;
    }

    bool RunUntil(const std::function<bool()>& pred, double seconds) {
        return engine.RunUntil(pred, seconds);
    }

    engine::Engine engine;
    engine::Ref<SkyDiver::SkyDiver> diver_;
};

// Where the steering of a player aiming for the landing target would put the two axes this
// frame: turn toward the target, fly at the speed that reaches it by touchdown.
inline engine::Vector2 SteerToward(const SkyDiver::SkyDiver& diver, const Vector3& target) {
    const engine::Transform& t = diver.transform();
    Vector3 forward = t.forward();
    forward.y = 0.f;
    forward = engine::Normalize(forward);
    Vector3 toTarget = target - t.position();
    toTarget.y = 0.f;
    const float distance = engine::Magnitude(toTarget);
    const float angle = engine::SignedAngle(forward, toTarget, engine::Vec3::up);
    const Vector3 v = diver.rb->velocity();
    const float height = std::max(t.position().y - target.y, 0.1f);
    const float descent = std::max(-v.y, 0.5f);
    const float wanted = distance / (height / descent);
    const float along = engine::Dot(Vector3{v.x, 0.f, v.z}, forward);
    float x = engine::Clamp(angle / 30.f, -1.f, 1.f);
    float y = std::fabs(angle) > 60.f ? -1.f : engine::Clamp((wanted - along) / 2.f, -1.f, 1.f);
    if (distance < 2.f) x = 0.f;
    return {x, y};
}

} // namespace skydivetest

#pragma once
// The main mission of the game's mission scene, started in the current engine as a player would
// start it: through the intro (skip, no thanks, start mission), then five seconds of the
// greeting. The frames after it are the main mission's gameplay, nobody playing.
#include <string>
#include "app/bot/Eyes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

namespace benchapp {

// In an engine with the game's content installed, plays up to the main mission; false with
// `error` set when the intro does not end.
inline bool PlayToMainMission(engine::Engine& engine, std::string& error) {
    engine::PlayerPrefs::SetInt("PracticeComplete", 1);
    engine::SceneManager::LoadScene("Mission");
    for (int frame = 0; frame < 60 * 60 && !fieldops::Eyes::HasPlayer(); ++frame) {
        for (const char* label : {"SKIP", "NO THANKS", "START MISSION"})
            if (auto button = fieldops::Eyes::FindButton(label)) button->button->Click();
        engine.Step();
    }
    if (!fieldops::Eyes::HasPlayer()) {
        error = "the mission intro did not end";
        return false;
    }
    engine.RunFor(5.0);
    return true;
}

} // namespace benchapp

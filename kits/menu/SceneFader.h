#pragma once
// SceneFader: what the menu kit asks of a scene's screen fader when it switches scenes (a slot
// load fading into the loading scene). The game's fader implements it; without one in the scene
// the kit switches at once.
#include <string>
#include "engine/core/GameObject.h"

namespace menukit {

class SceneFader {
public:
    virtual ~SceneFader() = default;
    static SceneFader* Find() { return engine::FindObjectOfType<SceneFader>(); }
    // Fades out and switches to `sceneName` (the fader decides when).
    virtual void FadeIntoLevel(std::string sceneName) = 0;
};

} // namespace menukit

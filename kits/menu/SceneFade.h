#pragma once
// Switching scenes behind the scene's fade from menu code: the scene's SceneFader (the game's
// fader) fades and switches; a scene without one loads the scene at once, with a log line, so
// a menu never gets stuck.
#include <string>

namespace menukit {

void FadeIntoScene(const std::string& sceneName);

} // namespace menukit

#pragma once
// Switching scenes behind the game's fade from inside the menu kit, which does not know the
// game's fader type: the fade object of the scene is the active object named "Fader", and the
// first component on it that offers the scene-file method "FadeIntoLevel" (one string) does the
// fade. A scene without one loads the scene at once, with a log line, so a menu never gets stuck.
#include <string>

namespace menukit {

void FadeIntoScene(const std::string& sceneName);

} // namespace menukit

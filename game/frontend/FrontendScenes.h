#pragma once
// The front end's way into a level: the scene names it hands on and the fade into the loading
// scene (which loads the scene stored under "sceneToLoad").
#include <string_view>

namespace frontend {

inline constexpr std::string_view kLoadingScreen = "LoadingScreen";
inline constexpr std::string_view kMainMenu = "MainMenu";

// Asks the scene's Fader to fade into the loading scene. A scene without a fader loads it
// directly (with a log line), so the player is never left on the menu.
void FadeIntoLoadingScreen();

} // namespace frontend

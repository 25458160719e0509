#pragma once
// Application: the running program as the game sees it: quitting, pausing, its package
// identifier, and opening web pages with the system.
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    // Ends the run at the end of this frame: every behaviour gets OnApplicationQuit and the
    // preference store is committed.
    static void Quit();
    static bool isQuitting();
    static bool isPaused();
    // The package identifier, a setting of the engine (EngineOptions::packageIdentifier).
    static const std::string& identifier();
    // Opens an http or https address with the system; anything else is refused (false) with a
    // log line. Never goes through a shell. The headless backend only records the address.
    static bool OpenURL(std::string_view url);
};

} // namespace engine

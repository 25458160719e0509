/*
 * Forwards the game's requests to the current engine, so quitting, the identifier and OpenURL
 * throw std::logic_error when no engine is running.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"
#include "engine/core/UrlPolicy.h"

namespace engine {

void Application::Quit() {
    Engine::Current().RequestQuit();
}
bool Application::isQuitting() {
    return Engine::Current().quitRequested();
}
bool Application::isPaused() {
    return false;
}
const std::string& Application::identifier() {
    return Engine::Current().options().packageIdentifier;
}

bool Application::OpenURL(std::string_view url) {
    Engine& e = Engine::Current();
    if (!UrlPolicy::IsOpenableUrl(url)) {
        // At most 200 characters of the address are logged, which keeps the line short whatever
        // was passed in.
        e.log().Write(LogType::Error, "OpenURL refused an address that is not http or https: " +
                                          std::string(url.substr(0, 200)));
        return false;
    }
    e.openedUrls().emplace_back(url);
    return true;
}

} // namespace engine

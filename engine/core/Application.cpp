#include "engine/core/Application.h"

#include <cctype>
#include "engine/core/Engine.h"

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

static bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool IsWebAddress(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '\\') return false;
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    const std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    const size_t at = authority.rfind('@');
    const std::string_view host =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':') return false;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']'))
            return false;
    return true;
}

bool Application::OpenURL(std::string_view url) {
    Engine& e = Engine::Current();
    if (!IsWebAddress(url)) {
        e.log().Write(LogType::Error, "OpenURL refused an address that is not http or https: " +
                                          std::string(url.substr(0, 200)));
        return false;
    }
    e.openedUrls().emplace_back(url);
    return true;
}

} // namespace engine

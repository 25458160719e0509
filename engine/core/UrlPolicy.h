#pragma once
#include <string_view>

namespace engine {

// Decides which web addresses the game may fetch or hand to the system browser: only well-formed
// http:// and https:// addresses with a host. Everything else (file:, javascript:, data:, mailto:,
// addresses with spaces or control characters, a missing host) is refused, so an address that
// arrives from a downloaded feed can never open a local file or run script.
class UrlPolicy {
public:
    enum class Verdict {
        Ok,                // http or https with a host, safe to fetch or open
        UnsupportedScheme, // a scheme other than http/https (file:, javascript:, ftp:, ...)
        Malformed,         // empty, bad characters, no "//", no host, bad port, ...
    };

    // Classifies an address. The scheme is matched without regard to case ("HTTPS://" is fine).
    static Verdict Check(std::string_view url);

    // True only for addresses that Check() accepts. Application::OpenURL calls this first.
    static bool IsOpenableUrl(std::string_view url) { return Check(url) == Verdict::Ok; }
};

} // namespace engine

#include "engine/core/UrlPolicy.h"

#include <cstddef>

namespace engine {

namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Spaces, control characters and the characters an address must always carry percent-encoded.
// A backslash is refused too: browsers read it as a slash, which would let "http://a\@b" mean
// different hosts to different readers.
bool IsForbiddenChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return true;
    switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
        return true;
    default:
        return false;
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

// A host name (letters, digits, '-', '.', '_', or UTF-8 bytes of an international name) or an
// IPv6 literal in brackets.
bool IsValidHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2))
            if (!IsHexDigit(c) && c != ':' && c != '.') return false;
        return true;
    }
    for (char c : host) {
        const auto u = static_cast<unsigned char>(c);
        if (!IsAlpha(c) && !IsDigit(c) && c != '-' && c != '.' && c != '_' && u < 0x80)
            return false;
    }
    return true;
}

bool IsValidPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (!IsDigit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

} // namespace

UrlPolicy::Verdict UrlPolicy::Check(std::string_view url) {
    if (url.empty()) return Verdict::Malformed;
    for (char c : url)
        if (IsForbiddenChar(c)) return Verdict::Malformed;

    // Scheme: a letter followed by letters, digits, '+', '-' or '.', up to the first ':'.
    std::size_t colon = 0;
    while (colon < url.size() && url[colon] != ':') {
        const char c = url[colon];
        const bool ok =
            colon == 0 ? IsAlpha(c) : IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
        if (!ok) return Verdict::Malformed;
        ++colon;
    }
    if (colon == 0 || colon == url.size()) return Verdict::Malformed;
    const std::string_view scheme = url.substr(0, colon);
    if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https"))
        return Verdict::UnsupportedScheme;

    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Verdict::Malformed;
    rest.remove_prefix(2);

    // Authority: [userinfo@]host[:port], ending at the path, query or fragment.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    const auto portColon = authority.rfind(':');
    const auto bracket = authority.rfind(']');
    if (portColon != std::string_view::npos &&
        (bracket == std::string_view::npos || portColon > bracket)) {
        if (!IsValidPort(authority.substr(portColon + 1))) return Verdict::Malformed;
        host = authority.substr(0, portColon);
    }
    return IsValidHost(host) ? Verdict::Ok : Verdict::Malformed;
}

} // namespace engine

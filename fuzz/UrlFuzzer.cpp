// Web addresses from downloaded feeds: the policy classifies any bytes, and what it accepts has
// an http or https scheme and no blank or control character.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include "engine/core/UrlPolicy.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url = fuzz::Text(data, size);
    if (!engine::UrlPolicy::IsOpenableUrl(url)) return 0;
    std::string scheme(url.substr(0, url.find(':')));
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") std::abort();
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) std::abort();
    return 0;
}

/*
 * Keeps all registered fragment bodies in one process-wide map, written by registration and
 * searched by shader name.
 */
#include "engine/render/EffectShaders.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, std::string, std::less<>>& Programs() {
    // Built on first use, so registration also works from another file's static initialiser.
    static std::map<std::string, std::string, std::less<>> programs;
    return programs;
}
} // namespace

void RegisterEffectShader(std::string shader, std::string fragmentBody) {
    Programs()[std::move(shader)] = std::move(fragmentBody);
}

const std::string* FindEffectShader(std::string_view shader) {
    auto& programs = Programs();
    auto it = programs.find(shader);
    return it == programs.end() ? nullptr : &it->second;
}

} // namespace engine

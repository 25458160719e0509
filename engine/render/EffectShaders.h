#pragma once
// EffectShaders: the pixel programs of image-effect materials, by shader name, for backends that
// run effects on the GPU. A program is the body of a GLSL 3.30 fragment stage that defines
//
//     vec4 Shade(vec4 source, vec2 pixel)
//
// where `source` is the picture's colour at this pixel and `pixel` its position in pixels from the
// bottom-left corner. It may declare uniforms named like the material's properties
// (`uniform float _Brightness;`, `uniform vec4 _Tint;`): the backend sets every float, colour and
// vector property of the material on the uniform of the same name. Shaders with no program copy
// the picture unchanged.
#include <string>
#include <string_view>

namespace engine {

// Registers (or replaces) the program of `shader`. Call at start-up, before the first frame.
void RegisterEffectShader(std::string shader, std::string fragmentBody);
// The registered program, or nullptr.
const std::string* FindEffectShader(std::string_view shader);

} // namespace engine

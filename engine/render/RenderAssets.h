#pragma once
// Loaders for picture assets stored as files under the content root:
//   Resources::Load<Texture2D>("ui/machine")  reads <content>/ui/machine.png (or .jpg, .jpeg,
//                                             or the path as given when it has an extension)
//   Resources::Load<Sprite>("ui/machine")     the same picture as a sprite of the whole texture
//                                             (its texture is registered as "ui/machine:texture")
//   Resources::Load<Material>("materials/gun") reads <content>/materials/gun.json:
//                                             {"shader": "Standard", "color": [r, g, b, a],
//                                              "mainTexture": "ui/gun", "mainTextureScale": [4, 4],
//                                              "mainTextureOffset": [0, 0]} (all keys optional;
//                                             the texture is loaded as a Texture2D asset)
//   Resources::Load<RenderTexture>("textures/screen") reads <content>/textures/screen.json:
//                                             {"renderTexture": {"width": 640, "height": 360,
//                                              "depth": 0}} (depth optional); the same file is
//                                             what a field of type Texture names, so a video
//                                             player and a raw image can share one target
//   Resources::Load<Mesh>("builtin/Cube")     the engine's shared built-in shape (Mesh.h), so
//                                             scene files can name it in a MeshFilter
// Call once per engine, at start-up, before the first Load. Asset paths that would leave the
// content root (absolute, "..", backslashes) are refused.
#include <string>
#include <string_view>

namespace engine {

void RegisterRenderAssetLoaders();

// The file an image asset path names under the content root, or empty when the path is refused
// or no file exists.
std::string ResolveImageAssetFile(std::string_view assetPath);

} // namespace engine

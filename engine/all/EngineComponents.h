#pragma once
// RegisterEngineComponents: registers every engine component type (render, video, audio, UI,
// animation, physics, navigation), the methods scene-file listeners may call on them and the
// enums their fields use, by calling each library's own registration function. The application
// and tests call it once, before any scene file or prefab is read:
//
//   engine::RegisterEngineComponents(engine::Registry::Global());
//
// Calling it again is harmless (entries are replaced).
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterEngineComponents(Registry& registry);

} // namespace engine

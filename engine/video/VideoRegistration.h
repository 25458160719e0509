#pragma once
// Registers VideoPlayer, its listener methods (Play, Pause, Stop) and its enums. Called once,
// before scene files are read, by RegisterEngineComponents (engine/all).
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterVideoComponents(Registry& registry);

} // namespace engine

#pragma once
// Registers Animator and Animation, the methods scene-file listeners may call on them, and their
// enums. Called once, before scene files are read, by RegisterEngineComponents (engine/all).
//
// Listener methods take at most one argument, so the two-argument parameter setters (SetBool,
// SetFloat, SetInteger) are for code; listeners use Play(state) and SetTrigger(name).
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAnimComponents(Registry& registry);

} // namespace engine

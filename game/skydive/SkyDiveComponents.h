#pragma once
// Registers the sky-diving sequence's component types (and the methods scene-file listeners may
// call) with a reflection registry. Call once at start-up, before scenes or prefabs using them
// load.
namespace engine {
class Registry;
}

void RegisterSkyDiveComponents(engine::Registry& registry);

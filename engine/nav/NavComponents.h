#pragma once
// Registers the navigation component types (scene files, prefabs, Instantiate) and their enums.
namespace engine {

class Registry;

void RegisterNavComponents(Registry& registry);

} // namespace engine

#pragma once
// RegisterMissionHubComponents: registers the mission manager, the objective banner and the enemy
// area components (spawn areas, spawn points, NPC stop-and-go, name tags, NPC parking volumes and
// activators) with the methods scene-file listeners may call on them. Call once before scene
// files or prefabs are read, and before Instantiate copies any of these components.
namespace engine {
class Registry;
}

void RegisterMissionHubComponents(engine::Registry& registry);

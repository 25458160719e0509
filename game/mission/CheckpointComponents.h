#pragma once
// RegisterCheckpointComponents: registers the checkpoint chain (CheckPointController,
// CheckPoint) with the methods scene-file listeners may call on them, and the value names of
// EnemyType. Call once before scene files or prefabs are read, and before Instantiate copies any
// of these components.
namespace engine {
class Registry;
}

void RegisterCheckpointComponents(engine::Registry& registry);

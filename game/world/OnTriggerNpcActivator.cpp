#include "game/world/OnTriggerNpcActivator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace {
// The NPC parked under an "npcSpawn" volume: its first child, found by position every time.
engine::GameObject* ParkedNpc(engine::Collider& other) {
    if (!other.CompareTag("npcSpawn")) return nullptr;
    engine::Transform& volume = other.transform();
    return volume.childCount() > 0 ? &volume.GetChild(0).gameObject() : nullptr;
}
} // namespace

void OnTriggerNpcActivator::Reflect(engine::Visitor&) {}

void OnTriggerNpcActivator::OnTriggerEnter(engine::Collider& other) {
    if (engine::GameObject* npc = ParkedNpc(other)) npc->SetActive(true);
}

void OnTriggerNpcActivator::OnTriggerExit(engine::Collider& other) {
    if (engine::GameObject* npc = ParkedNpc(other)) npc->SetActive(false);
}

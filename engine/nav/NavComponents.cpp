/*
 * Adds the agent and walkable components to the registry, with ResetPath as a method and the area
 * names mapped to numbers.
 */
#include "engine/nav/NavComponents.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWalkable.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterNavComponents(Registry& registry) {
    registry.Add<NavMeshAgent>("NavMeshAgent").Method("ResetPath", &NavMeshAgent::ResetPath);
    registry.Add<NavWalkable>("NavWalkable");
    registry.Enum<NavArea>({{"Walkable", 0}, {"NotWalkable", 1}});
}

} // namespace engine

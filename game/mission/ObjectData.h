#pragma once
// ObjectData: the saved-game record of one interactive object (a security camera shot down, a
// security machine unlocked), kept in the mission manager's `objData` list.
#include <string>
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Visitor;
} // namespace engine

struct ObjectData {
    std::string key;                     // the object's saver key
    bool destroy = false;                // the camera is destroyed / the machine is unlocked
    engine::Ref<engine::GameObject> obj; // the object carrying the saver

    void Reflect(engine::Visitor& v);
};

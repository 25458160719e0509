#pragma once
// MyAIData: the saved-game record of one NPC (alive or dead, and where it died), kept in the
// mission manager's `aiData` list from the NPC's first active frame on.
#include <string>
#include "engine/math/Math.h"

namespace engine {
class Visitor;
}

struct MyAIData {
    std::string key;                                 // the NPC's saver key
    bool dead = false;                               // the NPC is dead
    engine::Vector3 position{0.f, 0.f, 0.f};         // world position (meaningful when dead)
    engine::Quaternion rotation{1.f, 0.f, 0.f, 0.f}; // world rotation when the record was made

    void Reflect(engine::Visitor& v);
};

#pragma once
// GroundTarget: the cover point of a sky-dive landing. After a landing on the target the diver
// walks to `target` and takes cover there before the first-person player takes over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace SkyDiver {

class GroundTarget : public engine::Component {
public:
    engine::Ref<engine::Transform> target; // where the diver takes cover

    void Reflect(engine::Visitor& v) override;
};

} // namespace SkyDiver

#pragma once
// BoosterPack: one booster pack of the store (extra health and ammunition, unlocked by watching
// rewarded videos), as configured in the menu scene. The front end fills and shows them; the
// configuration store keeps a copy of the one that is active.
#include <cstdint>
#include <string>
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Visitor;
}

namespace menukit {

struct BoosterPack {
    int32_t gunType = 0;                  // gun the pack belongs to (carried along)
    engine::Ref<engine::Sprite> gunImage; // picture shown on the pack's entry
    int32_t RiffleAmmo = 0;               // extra rifle ammunition
    int32_t PistolAmmo = 0;               // extra pistol ammunition
    int32_t HealthAmount = 0;             // extra health
    int32_t videoToWatch = 0;             // rewarded videos needed to unlock the pack
    std::string sku;                      // the pack's identifier
    int32_t videoWatched = 0;             // rewarded videos watched so far

    void Reflect(engine::Visitor& v);
};

} // namespace menukit

#pragma once
// GameBoosterInApp: the booster store's list. Two seconds after it is created it builds one
// entry per configured pack (clones of the entry template under the view panel, in list order),
// each with the count of videos watched so far read from the preference store; the last entry
// has no separator line. Packs already unlocked become the active booster again, the last one
// in list order winning.
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/frontend/Booster.h"

namespace engine {
class HorizontalLayoutGroup;
}

class BoosterElement;

class GameBoosterInApp : public engine::Behaviour {
public:
    // ---- Scene settings ----
    engine::Ref<BoosterElement> boosterElementTemplate;   // one entry, cloned per pack
    engine::Ref<engine::HorizontalLayoutGroup> viewPanel; // holds the entries
    std::vector<Booster> boosters;                        // the packs, in display order

    void Reflect(engine::Visitor& v) override;

    // Builds the entries (scheduled 2 s after creation); an empty list builds nothing.
    void StartStore();

protected:
    void Awake() override;
};

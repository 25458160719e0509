#pragma once
// DifficultySettings: the row of difficulty buttons in the main menu.
//
// Each entry of `gameDifficulty` is one level (its position is the level number, 0..3 in the
// game: Recruit, Regular, Hardened, Veteran) with its button and the four values an enemy soldier
// takes in a mission. Choosing a level stores it under "playerselectedLevel" and its values under
// "enemySoldierHealth", "enemySoldierAttackRange", "enemySoldierListenRange" and
// "enemySoldierDamage"; every enemy soldier reads those four when it starts.
//
// The chosen level's button is red and cannot be pressed; every other button can, and the one
// chosen before is black. At creation the component shows and applies the stored level.
//
// A level number without an entry throws std::out_of_range before anything is stored or
// recoloured (the engine logs it), so a bad number never reaches the preference store; a stored
// previous choice without an entry simply has no button to turn black.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Image;
} // namespace engine

class DifficultySettings : public engine::Behaviour {
public:
    // Stored keys.
    static constexpr const char* kLevelKey = "playerselectedLevel";
    static constexpr const char* kHealthKey = "enemySoldierHealth";
    static constexpr const char* kAttackRangeKey = "enemySoldierAttackRange";
    static constexpr const char* kListenRangeKey = "enemySoldierListenRange";
    static constexpr const char* kDamageKey = "enemySoldierDamage";

    // One difficulty level (scene data), fields in declaration order.
    struct difficulty {
        std::string Level;                    // name of the level; not displayed here
        engine::Ref<engine::Button> _button;  // the level's button; its image shows the choice
        float enemySoldierHealth = 100.f;     // hit points of an enemy soldier
        float enemySoldierAttackRange = 30.f; // attack range of an enemy soldier
        float enemySoldierListenRange = 20.f; // listening range of an enemy soldier
        float enemySoldierDamage = 2.f;       // damage of an enemy soldier's attack

        void Reflect(engine::Visitor& v);
    };

    // ---- Scene settings ----
    std::vector<difficulty> gameDifficulty; // index = level number

    void Reflect(engine::Visitor& v) override;

    // ---- Choosing a level ----
    // Bound to each level button with that button's level number; the main menu also calls it
    // with the stored level when it is created. Recolours the buttons, stores the level and its
    // four values, logs them as read back from the store and plays the "Click" sound.
    void setDifficulty(int32_t difficultyLevel);

protected:
    // Shows the stored level and applies it.
    void Awake() override;

private:
    difficulty& Entry(int32_t level); // throws std::out_of_range without such an entry
    static engine::Image& ImageOf(engine::Button& button);
};

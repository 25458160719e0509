#pragma once
// PlayerSaver: saves the player character with the game (through SaveState): hit points,
// maximum hit points, hunger and thirst points, the invulnerable flag, for each weapon whether it
// is owned with its ammunition and the bullets in its magazine, the current weapon, the two look
// angles, position and rotation. Weapons are matched by name; a weapon the player owned that the
// loaded scene's inventory does not list (picked up during play) is added back with the magazine
// size, damage, range and timings it was saved with.
//
// It sits on the player object and registers while enabled. A record handed to it before it has
// started (a slot loaded while the scene was activating) is applied at its Start, once the
// player's parts are awake.
#include <optional>
#include <string>
#include "engine/core/Behaviour.h"
#include "kits/shooter/SaveState.h"

namespace shooter {

class Player;

class PlayerSaver : public engine::Behaviour, public Saver {
public:
    // ---- Scene settings ----
    std::string saverKey = "player";
    engine::Ref<Player> player; // on this object when not set

    void Reflect(engine::Visitor& v) override;

    // ---- Saver ----
    std::string SaverKey() const override { return saverKey; }
    void Capture(SaveStateRecord& record) override;
    void Restore(const SaveStateRecord& record) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Apply(const SaveStateRecord& record);

    std::optional<SaveStateRecord> waiting_;
    bool ready_ = false;
};

} // namespace shooter

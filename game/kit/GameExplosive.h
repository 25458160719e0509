#pragma once
// GameExplosive: the kit's explosive with the game's vehicles. After the blast has been applied:
//   1. when the intact model (`movObject.normal`) is there, a copy of the wreck template
//      (`movObject.destroyed`, usually kept inactive) appears where the intact model stood, with
//      no rotation, switched on;
//   2. the convoy jeep (`isJeep`) shows checkpoint 9, completing its objective;
//   3. the escaping helicopter (`isHeli`) shows checkpoint 11, completing its objective, and
//      narrows the kit camera's far clip plane 4 s later;
//   4. the intact model is destroyed.
// A scene without the checkpoint chain skips 2 and 3 with one log line.
#include <cstdint>
#include "kits/shooter/Explosive.h"

// The two models of an explosive vehicle.
struct MovableObject {
    engine::Ref<engine::GameObject> normal;    // intact, in the scene
    engine::Ref<engine::GameObject> destroyed; // wreck template

    void Reflect(engine::Visitor& v);
};

class GameExplosive : public shooter::Explosive {
public:
    static constexpr int32_t kJeepCheckpoint = 9;
    static constexpr int32_t kHeliCheckpoint = 11;

    bool isHeli = false;
    bool isJeep = false;
    MovableObject movObject;

    void Reflect(engine::Visitor& v) override;

    // The wreck made at the detonation, for as long as it lives.
    engine::Ref<engine::GameObject> wreck;

protected:
    void OnDetonated() override;
};

#pragma once
// BlockWall: a solid wall that keeps the player on the sniper balcony. Walking into it warns him
// in the popup dialog that enemies are left for the sniper; "Confirm" closes the warning. The
// wall itself stays (the checkpoint chain switches its collider off once the balcony is clear).
#include <string_view>
#include "engine/core/Behaviour.h"

class BlockWall : public engine::Behaviour {
public:
    static constexpr std::string_view kWarning =
        "Some enemies are still left. Kill all of them with sniper first.";

    void Reflect(engine::Visitor& v) override;

protected:
    void OnCollisionEnter(engine::Collision& collision) override;
};

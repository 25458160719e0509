#pragma once
// SkinItem: one skin button under a gun of the gun selection. `sku` is the skin's id as a
// decimal string; "0" is the gun's default skin.
//
// At creation the item takes its child at position 2 as its selected mark, makes its own image
// the button's target graphic, finds the scene's GunSelection, binds ApplySkin to its button and,
// when the stored "cs_" + gun equals its id, applies itself (so on a first run every gun's "0"
// skin is applied as the panel builds). Then it subscribes to OnGunChange; it unsubscribes when
// disabled and stays unsubscribed.
//
// ApplySkin stores the id under "csc_" + gun, then "cs_" + gun, records the item with the panel,
// puts the skin on the gun and refreshes its own mark.
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/frontend/GunName.h"

namespace engine {
class GameObject;
class Sprite;
class Texture2D;
} // namespace engine

class GunSelection;

class SkinItem : public engine::Behaviour {
public:
    // ---- Scene settings and state ----
    GunName Name = GunName::none;                  // the gun the skin belongs to
    engine::Ref<engine::Sprite> image;             // shown on the gun picture
    engine::Ref<engine::Texture2D> texture;        // put on the gun material
    std::string sku = "0";                         // the skin's id, a decimal integer
    engine::Ref<engine::GameObject> selectedImage; // the selected mark (child 2)
    engine::Ref<GunSelection> gunSelection;

    void ApplySkin();
    // Refreshes the mark: after a step (true) from "cs_" and also the panel's status labels;
    // after a skin application (false) from "csc_".
    void GunSelection_OnGunChange(bool _status);

    // The stored keys of `gun`'s chosen and last applied skin.
    static std::string ChosenSkinKey(GunName gun);
    static std::string AppliedSkinKey(GunName gun);

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    int SkuValue() const; // throws std::invalid_argument for an id that is not a number
};

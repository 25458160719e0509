#pragma once
// GunSelection: the gun panel shown after a level is chosen. A horizontal slider of guns: the
// player steps left and right through `guns`; under each gun a row of SkinItem buttons offers
// its skins. Tapping a skin applies it at once (the gun's material gets the skin's texture, the
// gun picture its sprite) and remembers it per gun ("cs_" + gun). The "Next" button leads on to
// the booster store.
//
// Every frame both strips glide towards the current gun's positions: the main strip to
// (rectPosition, 0, 0), the skins strip to (subRectPosition, -40, 0), each by the fraction
// frame time x speed (at most all of the way) of the remaining distance.
//
// OnGunChange is raised with true after a step and with false after a skin was applied; every
// skin item refreshes its selected mark (and, after a step, the status labels) from it.
//
// Sections: the instance · scene settings · stepping · skins.
#include <cstdint>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/frontend/GunName.h"

namespace engine {
class Button;
class Image;
class Material;
class RectTransform;
class Sprite;
class Text;
class Texture2D;
} // namespace engine

class SkinItem;

// One stop of the slider (scene data).
struct Guns {
    GunName name = GunName::none;
    engine::Ref<engine::Image> image; // the gun's picture; shows the applied skin's sprite
    int32_t rectPosition = 0;         // local x of the main strip while this gun is current
    int32_t subRectPosition = 0;      // local x of the skins strip while this gun is current
    engine::Ref<engine::Material> gunMaterial; // the gun model's material, shared with missions

    void Reflect(engine::Visitor& v);
};

class GunSelection : public engine::Behaviour {
public:
    // ---- The instance ----
    static engine::Ref<GunSelection> Instance;

    // ---- Scene settings and state, in declaration order ----
    engine::Ref<engine::RectTransform> sliderRect;
    engine::Ref<engine::RectTransform> sliderSubRect;
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::Text> NextButtonText;
    engine::Ref<engine::Text> SkinStatusText;
    engine::Ref<engine::Text> AmountText;
    engine::Ref<engine::Text> gunNameText;
    std::vector<Guns> guns; // the stops, in display order
    // The skin item applied last for that gun (the mp5 has none).
    engine::Ref<SkinItem> Ak47, M4, SNIPER, M1911, SHOTGUN;
    engine::Ref<SkinItem> lastItem; // the skin applied last, any gun
    engine::Event<bool> OnGunChange;
    int32_t currentGunNumber = 0;
    float speed = 2.f;

    // ---- Stepping (the panel's right and left controls) ----
    // One gun on; ignored (silently) at the last stop. Re-applies the last tapped skin first.
    void clickRight();
    // One gun back; ignored at the first stop.
    void clickLeft();

    // ---- Skins ----
    // Records `item` as the last applied skin, and as its gun's (making the item it replaces
    // tappable again).
    void SetGun(GunName gun, SkinItem* item);
    // Puts `image` on the first stop of `gun` and `texture` on its material, fills the labels
    // and makes StartGame the Next button's only run-time action. No stop: nothing changes.
    void SelectGun(GunName gun, engine::Ref<engine::Sprite> image,
                   engine::Ref<engine::Texture2D> texture);
    // "Click", then the booster store.
    void StartGame();

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Step(int32_t by);
};

/*
 * Drives the gun panel from one index, currentGunNumber: stepping changes it, and Update reads it
 * each frame to slide both strips and show the gun's name. A skin arrives through two separate
 * calls, SetGun for the bookkeeping and SelectGun for the visible result. SelectGun also gives the
 * Next button its StartGame action. Step replays the last item through ApplySkin before it moves
 * the index.
 */
#include "game/frontend/GunSelection.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/menu/SoundPlayer.h"
#include "game/frontend/LevelSelectManager.h"
#include "game/frontend/SkinItem.h"

engine::Ref<GunSelection> GunSelection::Instance;

namespace {

void SetText(const engine::Ref<engine::Text>& label, const char* text) {
    if (engine::Text* t = label.get()) t->text = text;
}

// Moves a strip from its current x towards `x` by the fraction `t`, forcing y and z.
void Glide(engine::RectTransform* strip, float x, float y, float t) {
    if (!strip) return;
    // Start and target share y and z, so only x is eased: from x 0 towards 100 with t 0.25 the
    // strip moves to 25.
    const engine::Vector3 from{strip->localPosition().x, y, 0.f};
    strip->SetLocalPosition(engine::Lerp(from, engine::Vector3{x, y, 0.f}, t));
}

} // namespace

void Guns::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("image", image);
    v.Field("rectPosition", rectPosition);
    v.Field("subRectPosition", subRectPosition);
    v.Field("gunMaterial", gunMaterial);
}

void GunSelection::Reflect(engine::Visitor& v) {
    v.Field("sliderRect", sliderRect);
    v.Field("sliderSubRect", sliderSubRect);
    v.Field("NextButton", NextButton);
    v.Field("NextButtonText", NextButtonText);
    v.Field("SkinStatusText", SkinStatusText);
    v.Field("AmountText", AmountText);
    v.Field("gunNameText", gunNameText);
    v.Field("guns", guns);
    v.Field("Ak47", Ak47);
    v.Field("M4", M4);
    v.Field("SNIPER", SNIPER);
    v.Field("M1911", M1911);
    v.Field("SHOTGUN", SHOTGUN);
    v.Field("lastItem", lastItem);
    v.Field("OnGunChange", OnGunChange);
    v.Field("currentGunNumber", currentGunNumber);
    v.Field("speed", speed);
}

void GunSelection::Awake() {
    Instance = this;
}

void GunSelection::OnDestroy() {
    // A newer panel may have taken over Instance in Awake; destroying the older one must not clear
    // that reference.
    if (Instance == this) Instance.Reset();
}

void GunSelection::Update() {
    if (guns.empty()) return; // a panel without guns has nothing to slide to
    const Guns& g = guns.at(size_t(currentGunNumber));
    // At speed 2 a frame of 0.02 s covers 0.04 of the remaining distance. A frame of 0.6 s would
    // give 1.2, and the cap makes the strip land on its target instead of passing it.
    const float t = std::min(engine::Time::deltaTime() * speed, 1.f);
    Glide(sliderRect.get(), float(g.rectPosition), 0.f, t);
    Glide(sliderSubRect.get(), float(g.subRectPosition), -40.f, t);
    if (engine::Text* label = gunNameText.get()) label->text = GunNameText(g.name);
}

// ---- Stepping ----

void GunSelection::clickRight() {
    // The size is made signed before 1 is subtracted, so an empty list gives -1 and the step is
    // refused. With six guns the last index is 5.
    if (currentGunNumber >= int32_t(guns.size()) - 1) return;
    Step(+1);
}

void GunSelection::clickLeft() {
    if (currentGunNumber < 1) return;
    Step(-1);
}

void GunSelection::Step(int32_t by) {
    if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Play("Click");
    if (SkinItem* item = lastItem.get()) item->ApplySkin();
    // Cleared after the re-apply, so text that applying the skin may have put in these labels does
    // not outlast the step.
    SetText(SkinStatusText, "");
    SetText(AmountText, "");
    SetText(NextButtonText, "Next");
    currentGunNumber += by;
    OnGunChange.Invoke(true);
}

// ---- Skins ----

void GunSelection::SetGun(GunName gun, SkinItem* item) {
    // Set ahead of the switch, so guns without a slot of their own are remembered here too.
    lastItem = item;
    engine::Ref<SkinItem>* slot = nullptr;
    switch (gun) {
    case GunName::m1911:
        slot = &M1911;
        break;
    case GunName::ak47:
        slot = &Ak47;
        break;
    case GunName::m4:
        slot = &M4;
        break;
    case GunName::shotgun:
        slot = &SHOTGUN;
        break;
    case GunName::sniper:
        slot = &SNIPER;
        break;
    default:
        return; // the mp5 and none are only the last item
    }
    // The replaced item's button is enabled before the slot loses track of it. This method
    // disables no button itself.
    if (SkinItem* previous = slot->get())
        if (auto* button = previous->GetComponent<engine::Button>()) button->interactable = true;
    *slot = item;
}

void GunSelection::SelectGun(GunName gun, engine::Ref<engine::Sprite> image,
                             engine::Ref<engine::Texture2D> texture) {
    const auto stop =
        std::find_if(guns.begin(), guns.end(), [gun](const Guns& g) { return g.name == gun; });
    if (stop == guns.end()) return;
    if (engine::Button* next = NextButton.get()) {
        // Skins can be applied many times; without this removal each one would add another
        // StartGame and a single tap would run them all.
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener(this, &GunSelection::StartGame);
    }
    // The wording depends on the gun's place in the list, not on the skin: the first stop reads
    // "Free", later ones "Unlocked".
    SetText(SkinStatusText, stop == guns.begin() ? "Free" : "Unlocked");
    SetText(AmountText, "Skin");
    SetText(NextButtonText, "Next");
    if (engine::Material* material = stop->gunMaterial.get()) material->mainTexture = texture;
    if (engine::Image* picture = stop->image.get()) picture->sprite = image;
    OnGunChange.Invoke(false);
}

void GunSelection::StartGame() {
    if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Play("Click");
    if (LevelSelectManager* levels = engine::FindObjectOfType<LevelSelectManager>())
        levels->StoreOpen();
}

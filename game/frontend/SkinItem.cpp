/*
 * Lets a skin button apply its skin to a gun and keep its selected mark in step with the stored
 * choice. Two stored ids per gun drive this: ApplySkin writes both, and GunSelection_OnGunChange
 * reads one or the other depending on its argument. Awake must find the panel before it may apply
 * the stored skin, since ApplySkin uses the panel without a check.
 */
#include "game/frontend/SkinItem.h"

#include <charconv>
#include <stdexcept>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/GunSelection.h"

void SkinItem::Reflect(engine::Visitor& v) {
    v.Field("Name", Name);
    v.Field("image", image);
    v.Field("texture", texture);
    v.Field("sku", sku);
    v.Field("selectedImage", selectedImage);
    v.Field("gunSelection", gunSelection);
}

std::string SkinItem::ChosenSkinKey(GunName gun) {
    return "cs_" + GunNameText(gun);
}

std::string SkinItem::AppliedSkinKey(GunName gun) {
    return "csc_" + GunNameText(gun);
}

int SkinItem::SkuValue() const {
    int value = 0;
    const char* end = sku.data() + sku.size();
    const auto [ptr, ec] = std::from_chars(sku.data(), end, value);
    // The whole text has to be consumed: "12a" parses as 12 but stops at the "a" and throws. Empty
    // text and numbers too large for int throw as well.
    if (ec != std::errc() || ptr != end || sku.empty())
        throw std::invalid_argument("skin id \"" + sku + "\" of " + gameObject().name +
                                    " is not a decimal number");
    return value;
}

void SkinItem::Awake() {
    if (transform().childCount() > 2) selectedImage = &transform().GetChild(2).gameObject();
    auto* button = GetComponent<engine::Button>();
    if (button) button->targetGraphic = GetComponent<engine::Image>();
    // The panel's Instance may not be set yet when this item wakes, so a scene search stands in
    // for it.
    gunSelection = GunSelection::Instance ? GunSelection::Instance.get()
                                          : engine::FindObjectOfType<GunSelection>();
    if (button) button->onClick.AddListener(this, &SkinItem::ApplySkin);
    // A missing key reads as 0, which is why the "0" skin matches on a first run. The subscription
    // follows, so a gun change raised while the skin is being applied here does not reach this
    // item.
    if (engine::PlayerPrefs::GetInt(ChosenSkinKey(Name), 0) == SkuValue()) ApplySkin();
    if (GunSelection* panel = gunSelection.get())
        panel->OnGunChange.AddListener(this, &SkinItem::GunSelection_OnGunChange);
}

void SkinItem::OnDisable() {
    if (GunSelection* panel = gunSelection.get())
        panel->OnGunChange.RemoveListener(this, &SkinItem::GunSelection_OnGunChange);
}

void SkinItem::ApplySkin() {
    const int id = SkuValue();
    engine::PlayerPrefs::SetInt(AppliedSkinKey(Name), id);
    engine::PlayerPrefs::SetInt(ChosenSkinKey(Name), id);
    GunSelection& panel = *gunSelection; // a skin item outside a gun panel is a scene fault
    panel.SetGun(Name, this);
    panel.SelectGun(Name, image, texture);
    // Passing false compares against the "csc_" value written above, so this item's mark comes on
    // and the panel's labels stay as they are.
    GunSelection_OnGunChange(false);
}

void SkinItem::GunSelection_OnGunChange(bool _status) {
    // Both calls return temporaries, and binding the result to a const reference keeps the string
    // alive to the end of the function.
    const std::string& key = _status ? ChosenSkinKey(Name) : AppliedSkinKey(Name);
    const bool selected = engine::PlayerPrefs::GetInt(key, 0) == SkuValue();
    if (engine::GameObject* mark = selectedImage.get()) mark->SetActive(selected);
    if (!_status) return;
    GunSelection* panel = gunSelection.get();
    if (!panel) return;
    if (engine::Text* status = panel->SkinStatusText.get())
        status->text = sku == "0" ? "Free" : "Unlocked";
    if (engine::Text* amount = panel->AmountText.get()) amount->text = "Skin";
}

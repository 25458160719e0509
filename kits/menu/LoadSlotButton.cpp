#include "kits/menu/LoadSlotButton.h"

#include <charconv>
#include <string>
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "kits/menu/InGameMenus.h"

namespace menukit {

namespace {
// The shortest decimal text that reads back as the same float: 36.5 -> "36.5", 40 -> "40".
std::string DecimalText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}
} // namespace

void LoadSlotButton::Awake() {
    RefreshSlot();
    if (InGameMenus* menus = InGameMenus::Find()) menus->RegisterLoadSlot(*this);
}

void LoadSlotButton::RefreshSlot() {
    using engine::PlayerPrefs;
    const std::string n = std::to_string(slotNumber);
    if (PlayerPrefs::GetInt("slot_" + n) == slotNumber) {
        if (engine::Text* label = nameText.get())
            label->text = PlayerPrefs::GetString("slot_saveName_" + n);
        if (engine::Text* label = percentText.get())
            label->text = DecimalText(PlayerPrefs::GetFloat("slot_savePercentage_" + n)) + "%";
        sceneName = PlayerPrefs::GetString("slot_sceneName_" + n);
    }
    if (slotNumber == PlayerPrefs::GetInt("quickSaveSlot", 0))
        if (engine::Text* label = percentText.get()) label->text.clear();
}

void LoadSlotButton::Reflect(engine::Visitor& v) {
    v.Field("slotNumber", slotNumber);
    v.Field("nameText", nameText);
    v.Field("percentText", percentText);
    v.Field("sceneName", sceneName);
}

} // namespace menukit

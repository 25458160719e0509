/*
 * Turns a slot's PlayerPrefs records into label text; SavePanel uses the same percentage format.
 */
#include "kits/menu/SlotLabels.h"

#include <charconv>
#include <cmath>
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"

namespace menukit {

std::string PercentText(float percentage) {
    // to_chars would write "inf" or "nan" for such values.
    if (!std::isfinite(percentage)) percentage = 0.f;
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float,
    // with a point in every locale. It adds no terminator, hence the string built up to `end`.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, percentage);
    return (error == std::errc{} ? std::string(buffer, end) : std::string("0")) + "%";
}

bool ReadSlotLabels(int slot, engine::Text* name, engine::Text* percent, std::string* sceneName) {
    using engine::PlayerPrefs;
    const std::string n = std::to_string(slot);
    if (PlayerPrefs::GetInt("slot_" + n) != slot) return false;
    if (name) name->text = PlayerPrefs::GetString("slot_saveName_" + n);
    if (percent) percent->text = PercentText(PlayerPrefs::GetFloat("slot_savePercentage_" + n));
    if (sceneName) *sceneName = PlayerPrefs::GetString("slot_sceneName_" + n);
    return true;
}

} // namespace menukit

/*
 * Keeps the difficulty buttons and the preference store in step. Awake reads the stored level,
 * marks its button and passes the level to setDifficulty, the same path a button press takes, so
 * the level's values are written again at creation. Both look the level up through Entry before
 * changing anything. Every entry needs a button, as the loops use it unchecked.
 */
#include "game/world/DifficultySettings.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kits/menu/SoundPlayer.h"

using engine::PlayerPrefs;

namespace {

const engine::Color kChosen = engine::Color::red();
const engine::Color kFree = engine::Color::black();

// The shortest decimal text that reads back as the same float: 100 -> "100", 2.5 -> "2.5".
std::string DecimalText(float value) {
    // The shortest form of a float needs at most about 15 characters, so 32 are enough. to_chars
    // adds no terminator, which is why the string is built up to `end`.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string();
}

} // namespace

void DifficultySettings::difficulty::Reflect(engine::Visitor& v) {
    v.Field("Level", Level);
    v.Field("_button", _button);
    v.Field("enemySoldierHealth", enemySoldierHealth);
    v.Field("enemySoldierAttackRange", enemySoldierAttackRange);
    v.Field("enemySoldierListenRange", enemySoldierListenRange);
    v.Field("enemySoldierDamage", enemySoldierDamage);
}

void DifficultySettings::Reflect(engine::Visitor& v) {
    v.Field("gameDifficulty", gameDifficulty);
}

// ---- Creation ----

void DifficultySettings::Awake() {
    // With nothing stored yet the level is 0, the first entry.
    const int32_t level = PlayerPrefs::GetInt(kLevelKey, 0);
    difficulty& chosen = Entry(level);
    for (difficulty& entry : gameDifficulty)
        entry._button->interactable = true;
    ImageOf(*chosen._button).color = kChosen;
    chosen._button->interactable = false;
    setDifficulty(level);
}

// ---- Choosing a level ----

void DifficultySettings::setDifficulty(int32_t difficultyLevel) {
    // Checked first, so a number without a level changes neither the buttons nor the store.
    difficulty& chosen = Entry(difficultyLevel);

    // Read before the new level is stored below, or the button to turn black would be lost.
    const int32_t previous = PlayerPrefs::GetInt(kLevelKey, 0);
    const bool previousHasButton = previous >= 0 && size_t(previous) < gameDifficulty.size();
    for (difficulty& entry : gameDifficulty)
        entry._button->interactable = true;
    // Black comes before the red further down because both can hit the same button. Going from 1
    // to 3 turns button 1 black and 3 red; choosing 2 again, as Awake does with the stored level,
    // turns 2 black and then red.
    if (previousHasButton) ImageOf(*gameDifficulty[size_t(previous)]._button).color = kFree;

    PlayerPrefs::SetInt(kLevelKey, difficultyLevel);
    ImageOf(*chosen._button).color = kChosen;
    chosen._button->interactable = false;

    PlayerPrefs::SetFloat(kHealthKey, chosen.enemySoldierHealth);
    PlayerPrefs::SetFloat(kAttackRangeKey, chosen.enemySoldierAttackRange);
    PlayerPrefs::SetFloat(kListenRangeKey, chosen.enemySoldierListenRange);
    PlayerPrefs::SetFloat(kDamageKey, chosen.enemySoldierDamage);

    engine::Debug::Log("difficultlevel " + std::to_string(PlayerPrefs::GetInt(kLevelKey, 0)));
    engine::Debug::Log("enemy hit points :  " + DecimalText(PlayerPrefs::GetFloat(kHealthKey)));
    engine::Debug::Log("enemy attack range :  " +
                       DecimalText(PlayerPrefs::GetFloat(kAttackRangeKey)));
    engine::Debug::Log("enemy listen range :  " +
                       DecimalText(PlayerPrefs::GetFloat(kListenRangeKey)));
    engine::Debug::Log("enemy damage :  " + DecimalText(PlayerPrefs::GetFloat(kDamageKey)));

    // Awake comes through here too, so the click also sounds at creation if a player exists by
    // then.
    if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Play("Click");
}

// ---- Helpers ----

DifficultySettings::difficulty& DifficultySettings::Entry(int32_t level) {
    // With four entries, 0 to 3 pass, while -1 and 4 throw.
    if (level < 0 || size_t(level) >= gameDifficulty.size())
        throw std::out_of_range("DifficultySettings: no difficulty level " + std::to_string(level) +
                                " (" + std::to_string(gameDifficulty.size()) + " levels)");
    return gameDifficulty[size_t(level)];
}

engine::Image& DifficultySettings::ImageOf(engine::Button& button) {
    // The button's target graphic, or the image beside it before the button woke.
    engine::Image* image = button.targetGraphic.As<engine::Image>().get();
    if (!image) image = button.GetComponent<engine::Image>();
    if (!image)
        throw std::runtime_error("DifficultySettings: the button '" + button.gameObject().name +
                                 "' has no image");
    return *image;
}

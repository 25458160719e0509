/*
 * Steps through a list of characters with one model active at a time and keeps the chosen name in
 * the preference store. Start caches the list's size, then GetCharacter turns the stored name into
 * an index and leaves the display to SelectNextCharacter. That method also remembers the shown
 * name, because the index has already moved on by the time SelectCharacter stores the choice.
 */
#include "kits/menu/CharacterSelectMenuController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Visitor.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "kits/menu/MenuPanelNavigator.h"

namespace menukit {

void AllCharactersData::Reflect(engine::Visitor& v) {
    v.Field("CharacterName", CharacterName);
    v.Field("CharacterMesh", CharacterMesh);
}

void CharacterSelectMenuController::Reflect(engine::Visitor& v) {
    v.Field("CharacterNameText", CharacterNameText);
    v.Field("SelectButtonText", SelectButtonText);
    v.Field("AllCharacters", AllCharacters);
    v.Field("_totalCharacters", _totalCharacters);
    v.Field("_currentSelectedCharCount", _currentSelectedCharCount);
    v.Field("_currentSelectedCharName", _currentSelectedCharName);
}

void CharacterSelectMenuController::Start() {
    _totalCharacters = int32_t(AllCharacters.size());
    GetCharacter();
}

bool CharacterSelectMenuController::Empty() const {
    if (!AllCharacters.empty()) return false;
    engine::Debug::Log("Character browser " + gameObject().name + " has no characters");
    return true;
}

std::string CharacterSelectMenuController::StoredName() const {
    // front() needs a non-empty list, so both callers return on Empty() before they get here.
    return engine::PlayerPrefs::GetString(kKey, AllCharacters.front().CharacterName);
}

void CharacterSelectMenuController::GetCharacter() {
    if (Empty()) return;
    _currentSelectedCharName = StoredName();
    // The first entry with the stored name wins. If no entry has that name, the index keeps the
    // value it had.
    for (size_t i = 0; i < AllCharacters.size(); ++i)
        if (AllCharacters[i].CharacterName == _currentSelectedCharName) {
            _currentSelectedCharCount = int32_t(i);
            break;
        }
    // Reuses the stepping code for the first display: a stored name found at index 2 of 4 is
    // shown, and the index is left at 3.
    SelectNextCharacter();
}

void CharacterSelectMenuController::SelectNextCharacter() {
    if (Empty()) return;
    // An index left out of range (a list changed in the scene) starts again at the first entry.
    if (_currentSelectedCharCount < 0 || size_t(_currentSelectedCharCount) >= AllCharacters.size())
        _currentSelectedCharCount = 0;
    // Hiding every model first means the previously shown one need not be tracked. It has to come
    // before the activation below, since the shown entry's model is in this list too.
    for (const AllCharactersData& c : AllCharacters)
        if (engine::GameObject* mesh = c.CharacterMesh.get()) mesh->SetActive(false);
    const AllCharactersData& shown = AllCharacters[size_t(_currentSelectedCharCount)];
    if (engine::GameObject* mesh = shown.CharacterMesh.get()) mesh->SetActive(true);
    _currentSelectedCharName = shown.CharacterName;
    if (engine::Text* name = CharacterNameText.get()) name->text = shown.CharacterName;
    // StoredName falls back to the first entry, so before any choice is stored the first character
    // already reads "Selected".
    if (engine::Text* select = SelectButtonText.get())
        select->text = shown.CharacterName == StoredName() ? "Selected" : "Select";
    // With three characters the index runs 0, 1, 2, 0. The wrap uses the count cached by Start, so
    // entries added to the list later are not reached until that count is updated.
    _currentSelectedCharCount =
        _currentSelectedCharCount >= _totalCharacters - 1 ? 0 : _currentSelectedCharCount + 1;
    PlayClickSound();
}

void CharacterSelectMenuController::SelectCharacter() {
    engine::PlayerPrefs::SetString(kKey, _currentSelectedCharName);
    if (engine::Text* select = SelectButtonText.get()) select->text = "Selected";
    PlayClickSound();
}

void CharacterSelectMenuController::PlayClickSound() {
    MenuPanelNavigator::PlaySceneClickSound();
}

} // namespace menukit

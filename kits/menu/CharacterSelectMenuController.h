#pragma once
// CharacterSelectMenuController: the character browser. The next control shows the character at
// the browser's index and moves the index on (wrapping), so the index always names the
// character the next press shows; Select stores the shown one under
// "CurrentSelectedCharacter" (read with the first entry's name as default).
//
// An empty list is a scene fault: the browser logs it once per call, naming itself, and leaves
// its labels as they are.
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace menukit {

struct AllCharactersData {
    std::string CharacterName;
    engine::Ref<engine::GameObject> CharacterMesh; // the character's model in the menu

    void Reflect(engine::Visitor& v);
};

class CharacterSelectMenuController : public engine::Behaviour {
public:
    static constexpr const char* kKey = "CurrentSelectedCharacter";

    // ---- Scene settings and state ----
    engine::Ref<engine::Text> CharacterNameText;
    engine::Ref<engine::Text> SelectButtonText;
    std::vector<AllCharactersData> AllCharacters;
    int32_t _totalCharacters = 0;
    int32_t _currentSelectedCharCount = 0;
    std::string _currentSelectedCharName;

    // Back to the chosen character (its index, then shown).
    void GetCharacter();
    // Shows the character at the index and moves the index on.
    void SelectNextCharacter();
    // Chooses the shown character.
    void SelectCharacter();
    void PlayClickSound();

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;

private:
    std::string StoredName() const;
    bool Empty() const;
};

} // namespace menukit

#pragma once
// SavePanel: the save-slot panel of a gameplay scene. It sits on the in-game menus' object, whose
// every panel opening and closing plays the panel's click sound.
//
// For now the panel offers its click sound; choosing slots, saving and quick saving join it with
// the save-slot records.
//
// Sections: scene settings · sounds.
#include <string>
#include "engine/core/Behaviour.h"

namespace menukit {

class SavePanel : public engine::Behaviour {
public:
    // ---- Scene settings ----
    std::string clickSound = "Click"; // the sound player's entry played by PlayClickSound

    // ---- Sounds ----
    // Plays `clickSound` through the scene's sound player; nothing when there is no player.
    void PlayClickSound();

    void Reflect(engine::Visitor& v) override;
};

} // namespace menukit

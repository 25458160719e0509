#pragma once
// InGameMenus: what the menu kit's save panel, load-slot buttons and loader may ask of a gameplay
// scene's in-game menu controller, without knowing the game that implements it.
//
// The controller (a Behaviour of the game) derives from this interface as well; kit components
// find it with Find() and skip their part when the scene has none (the main menu, for one):
//
//   if (auto* menus = menukit::InGameMenus::Find()) menus->RegisterLoadSlot(*this);
#include "engine/core/Object.h"

namespace menukit {

class LoadSlotButton;

class InGameMenus {
public:
    virtual ~InGameMenus() = default;

    // The in-game menus of the current scene (the first found on an active object), or null.
    static InGameMenus* Find();

    // ---- Calls from the kit ----
    // Adds a load-slot button to those refreshed whenever the in-game load menu opens. A button
    // registered before is not added twice.
    virtual void RegisterLoadSlot(LoadSlotButton& button) = 0;
    // Hides the save menu and the pause menu (after a save or a load).
    virtual void HideInGameMenus() = 0;
    // A save panel opened at a save point: the menus raise their pause event.
    virtual void RaisePause() = 0;
    // A save panel closed (the last step of its closing, which hides the in-game menus): the
    // menus give back what they hid when the panel was opened through them or from their pause
    // menu, and raise their unpause event.
    virtual void RaiseUnpause() = 0;
};

} // namespace menukit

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
    // Raise the menus' pause and unpause events (a save panel opened at a save point, closed).
    virtual void RaisePause() = 0;
    virtual void RaiseUnpause() = 0;
};

} // namespace menukit

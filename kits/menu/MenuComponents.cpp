/*
 * Ties the type and method names used in scene data to the C++ classes and member functions behind
 * them. Each Add names one component type, and the Method calls chained to it name the functions a
 * listener can reach. The strings are separate from the C++ identifiers, so renaming a function
 * leaves existing scenes working as long as its string stays the same. Changing a string breaks
 * the scenes that use it.
 */
#include "kits/menu/MenuComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/menu/CharacterSelectMenuController.h"
#include "kits/menu/ConfigStore.h"
#include "kits/menu/GameplayMenuController.h"
#include "kits/menu/GraphicsMenuController.h"
#include "kits/menu/GraphicsSettingsLoader.h"
#include "kits/menu/LevelSelectMenuController.h"
#include "kits/menu/LoadManager.h"
#include "kits/menu/LoadSlotButton.h"
#include "kits/menu/LoadingScreen.h"
#include "kits/menu/MenuKeyboardController.h"
#include "kits/menu/MenuPanelNavigator.h"
#include "kits/menu/PopupDialog.h"
#include "kits/menu/SavePanel.h"
#include "kits/menu/SavePoint.h"
#include "kits/menu/SaveSlotButton.h"
#include "kits/menu/SoundPlayer.h"

namespace menukit {

// To make another handler callable, add a Method entry under its type. The function must be
// public, because its address is taken from outside the class, and it must not be overloaded
// unless a cast picks the overload. Protected hooks such as Start and Awake therefore cannot be
// listed here.
void RegisterMenuComponents(engine::Registry& registry) {
    registry.Add<ConfigStore>("ConfigStore");
    registry.Add<SavePanel>("SavePanel")
        .Method("PlayClickSound", &SavePanel::PlayClickSound)
        .Method("ClosePanel", &SavePanel::ClosePanel)
        .Method("ConfirmSave", &SavePanel::ConfirmSave)
        .Method("DeclineSave", &SavePanel::DeclineSave)
        .Method("QuickSave", &SavePanel::QuickSave);
    registry.Add<SaveSlotButton>("SaveSlotButton")
        .Method("RefreshSlot", &SaveSlotButton::RefreshSlot)
        .Method("ChooseSlot", &SaveSlotButton::ChooseSlot);
    registry.Add<SavePoint>("SavePoint").Method("OpenPanel", &SavePoint::OpenPanel);
    // LoadSlotButton::Awake already connects LoadSlot to its own button. A scene listener that
    // names LoadSlot on that same button would run the load twice for one click.
    registry.Add<LoadSlotButton>("LoadSlotButton")
        .Method("RefreshSlot", &LoadSlotButton::RefreshSlot)
        .Method("LoadSlot", &LoadSlotButton::LoadSlot);
    // PlacePlayer is listed so that a scene event can put the player back at the stored placement
    // after Start has run.
    registry.Add<LoadManager>("LoadManager").Method("PlacePlayer", &LoadManager::PlacePlayer);
    // No methods are listed: the component does its work from Start, so placing it in the loading
    // scene is enough.
    registry.Add<LoadingScreen>("LoadingScreen");
    // SetNextSelected takes the object to select as its argument, so the listener has to supply
    // one; null is ignored.
    registry.Add<MenuKeyboardController>("MenuKeyboardController")
        .Method("SetNextSelected", &MenuKeyboardController::SetNextSelected);
    using N = MenuPanelNavigator;
    // The list holds the navigator's public instance methods apart from Reflect. A new transition
    // needs its entry here as well as its state-name field in MenuPanelNavigator::Reflect; without
    // the entry a menu button cannot call it, and without the field its state name is not
    // reflected.
    registry.Add<N>("MenuPanelNavigator")
        .Method("FromMainMenuToStartMenu", &N::FromMainMenuToStartMenu)
        .Method("FromStartMenuToMainMenu", &N::FromStartMenuToMainMenu)
        .Method("FromStartMenuToNewGame", &N::FromStartMenuToNewGame)
        .Method("FromLevelSelectMenuToStartMenu", &N::FromLevelSelectMenuToStartMenu)
        .Method("FromStartMenuToLoadSlotMenu", &N::FromStartMenuToLoadSlotMenu)
        .Method("FromLoadSlotMenuToStartMenu", &N::FromLoadSlotMenuToStartMenu)
        .Method("FromMainMenuToCharMenu", &N::FromMainMenuToCharMenu)
        .Method("FromCharMenuToMainMenu", &N::FromCharMenuToMainMenu)
        .Method("FromMainMenuToOptionsMenu", &N::FromMainMenuToOptionsMenu)
        .Method("FromOptionsMenuToMainMenu", &N::FromOptionsMenuToMainMenu)
        .Method("FromOptionsMenuToGameplayMenu", &N::FromOptionsMenuToGameplayMenu)
        .Method("FromGameplayMenuToOptionsMenu", &N::FromGameplayMenuToOptionsMenu)
        .Method("FromOptionsMenuToGraphicsMenu", &N::FromOptionsMenuToGraphicsMenu)
        .Method("FromGraphicsMenuToOptionsMenu", &N::FromGraphicsMenuToOptionsMenu)
        .Method("ChangeSelectedObject", &N::ChangeSelectedObject)
        .Method("QuitGame", &N::QuitGame)
        .Method("PlayClickSound", &N::PlayClickSound);
    using C = CharacterSelectMenuController;
    registry.Add<C>("CharacterSelectMenuController")
        .Method("GetCharacter", &C::GetCharacter)
        .Method("SelectNextCharacter", &C::SelectNextCharacter)
        .Method("SelectCharacter", &C::SelectCharacter)
        .Method("PlayClickSound", &C::PlayClickSound);
    using L = LevelSelectMenuController;
    registry.Add<L>("LevelSelectMenuController")
        .Method("ChangeLevel", &L::ChangeLevel)
        .Method("PlayLevel", &L::PlayLevel)
        .Method("PlayClickSound", &L::PlayClickSound);
    using G = GameplayMenuController;
    registry.Add<G>("GameplayMenuController")
        .Method("GetBrightness", &G::GetBrightness)
        .Method("GetContrast", &G::GetContrast)
        .Method("GetSounds", &G::GetSounds)
        .Method("SetBrightness", &G::SetBrightness)
        .Method("SetContrast", &G::SetContrast)
        .Method("SetSounds", &G::SetSounds);
    using X = GraphicsMenuController;
    registry.Add<X>("GraphicsMenuController")
        .Method("InitializeOptionsMenu", &X::InitializeOptionsMenu)
        .Method("ChangeTextureQuality", &X::ChangeTextureQuality)
        .Method("ChangeAntiAliasing", &X::ChangeAntiAliasing)
        .Method("ChangeShadows", &X::ChangeShadows)
        .Method("ChangeVSync", &X::ChangeVSync)
        .Method("ChangeResolution", &X::ChangeResolution)
        .Method("SetResolution", &X::SetResolution);
    registry.Add<GraphicsSettingsLoader>("GraphicsSettingsLoader");
    // Only Hide is listed. Show takes its button actions as callables, so it is called from code.
    registry.Add<PopupDialog>("PopupDialog").Method("Hide", &PopupDialog::Hide);
    registry.Add<SoundPlayer>("SoundPlayer")
        .Method("Play", &SoundPlayer::Play)
        .Method("Stop", &SoundPlayer::Stop)
        .Method("StopAll", &SoundPlayer::StopAll)
        .Method("SetVolume", &SoundPlayer::SetVolume)
        .Method("SetMute", &SoundPlayer::SetMute);
}

} // namespace menukit

/*
 * Enters the menu's components in the reflection registry, tying a text name to each class and to
 * those of its methods that can be called by name. The function only fills the registry it is
 * given and creates no component itself. It has to run before anything looks these names up there.
 */
#include "game/frontend/FrontendComponents.h"

#include "engine/reflect/Registry.h"
#include "game/frontend/BackgroundChanger.h"
#include "game/frontend/ControlsOptions.h"
#include "game/frontend/GunName.h"
#include "game/frontend/GunSelection.h"
#include "game/frontend/LevelSelectItem.h"
#include "game/frontend/LevelSelectManager.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/SkinItem.h"

void RegisterFrontendComponents(engine::Registry& registry) {
    // No methods are listed, because this component connects its widgets to its own functions in
    // Awake.
    registry.Add<ControlsOptions>("ControlsOptions");
    using M = MainMenuController;
    // The strings repeat the method names letter for letter, "DismisPopUp" included. They are
    // separate from the C++ identifiers: renaming a method leaves its string as it was, while
    // changing a string breaks whatever refers to it.
    registry.Add<M>("MainMenuController")
        .Method("OnMusic", &M::OnMusic)
        .Method("OnSound", &M::OnSound)
        .Method("InitSoundAndMusic", &M::InitSoundAndMusic)
        .Method("RateUs", &M::RateUs)
        .Method("PrivacyPolicy", &M::PrivacyPolicy)
        .Method("MoreGames", &M::MoreGames)
        .Method("Quit", &M::Quit)
        .Method("newGame", &M::newGame)
        .Method("openOptions", &M::openOptions)
        .Method("openStartGameOptions", &M::openStartGameOptions)
        .Method("openReconfig", &M::openReconfig)
        .Method("openOptions_Game", &M::openOptions_Game)
        .Method("openOptions_Controls", &M::openOptions_Controls)
        .Method("openOptions_Gfx", &M::openOptions_Gfx)
        .Method("openContinue_Load", &M::openContinue_Load)
        .Method("back_options", &M::back_options)
        .Method("back_options_panels", &M::back_options_panels)
        .Method("playClickSound", &M::playClickSound)
        .Method("playHoverClip", &M::playHoverClip)
        .Method("DismisPopUp", &M::DismisPopUp);
    registry.Add<BackgroundChanger>("BackgroundChanger")
        .Method("OnClick", &BackgroundChanger::OnClick);
    using L = LevelSelectManager;
    // GunSelectionClose and closeGunSelection are two different methods, each under its own name,
    // so neither entry can stand in for the other.
    registry.Add<L>("LevelSelectManager")
        .Method("InitializeLevelSelectMenu", &L::InitializeLevelSelectMenu)
        .Method("openLevelSelect", &L::openLevelSelect)
        .Method("closeLevelSelect", &L::closeLevelSelect)
        .Method("GunSelectionOpen", &L::GunSelectionOpen)
        .Method("GunSelectionClose", &L::GunSelectionClose)
        .Method("closeGunSelection", &L::closeGunSelection)
        .Method("StoreOpen", &L::StoreOpen)
        .Method("StoreClose", &L::StoreClose)
        .Method("moreMissionOpen", &L::moreMissionOpen)
        .Method("moreMissionClose", &L::moreMissionClose)
        .Method("OpenLoading", &L::OpenLoading);
    registry.Add<LevelSelectItem>("LevelSelectItem")
        .Method("loadThisLevel", &LevelSelectItem::loadThisLevel);
    // The numbers are written out, so reordering the lines does not change which value a name
    // stands for. A new gun needs its own line here to be known by name.
    registry.Enum<GunName>({{"none", 0},
                            {"m1911", 1},
                            {"ak47", 2},
                            {"m4", 3},
                            {"mp5", 4},
                            {"shotgun", 5},
                            {"sniper", 6}},
                           "GunName");
    registry.Add<GunSelection>("GunSelection")
        .Method("clickRight", &GunSelection::clickRight)
        .Method("clickLeft", &GunSelection::clickLeft)
        .Method("StartGame", &GunSelection::StartGame);
    registry.Add<SkinItem>("SkinItem").Method("ApplySkin", &SkinItem::ApplySkin);
}

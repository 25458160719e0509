#pragma once
// LevelSelectManager: the way from the main menu into a mission. It sits on the main menu's own
// object, builds one LevelSelectItem per configured level when it starts, and switches between
// the panels that follow each other before a mission by playing states on the animator of its
// own object: level select, gun selection, the booster store and the more-missions screen.
//
// A level starts in this order: openLevelSelect; a tap on an unlocked item writes the level
// into "sceneToLoad" and opens the gun selection; the gun selection's "Next" opens the booster
// store; OpenLoading (a control of the store) fades into "LoadingScreen", which loads the level,
// and closes the gun selection one second later.
//
// Opening a panel hands `firstItem` to the menu kit's keyboard controller on this object, when
// there is one.
//
// Sections: scene settings · building the list · panels · loading.
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
} // namespace engine

class LevelSelectItem;

// One configured level (scene data).
struct LevelItemsConfiguration {
    std::string levelName;    // title of the item
    bool hasSubLevel = false; // whether the item shows a sub-title
    std::string subLevelName;
    bool isLocked = false;   // a locked level shows the lock and cannot be started
    std::string levelToLoad; // the mission scene's name
    engine::Ref<engine::Sprite> levelImage;

    void Reflect(engine::Visitor& v);
};

class LevelSelectManager : public engine::Behaviour {
public:
    // ---- Scene settings ----
    bool hasLevelSelection = true;
    engine::Ref<engine::Transform> levelItemsContainer; // the items are placed under it
    engine::Ref<LevelSelectItem> LevelItemTemplate;     // cloned once per level
    std::vector<LevelItemsConfiguration> levelItemsConfiguration;
    engine::Ref<engine::GameObject> firstItem; // the first item built; selected first

    // ---- Building the list ----
    // One item per entry, in list order, numbered from 1; the first becomes `firstItem`.
    void InitializeLevelSelectMenu();
    // A clone of the template under the container, at local position 0 and scale 1.
    LevelSelectItem* createLevelItem();

    // ---- Panels ----
    void openLevelSelect();
    void closeLevelSelect();
    void GunSelectionOpen(); // called by a chosen level item
    void GunSelectionClose();
    void closeGunSelection(); // scheduled by OpenLoading
    void StoreOpen();         // called by the gun selection's StartGame
    void StoreClose();
    // Opens the more-missions screen, or, while the scene's DynamicMissionScreen has listed no
    // mission (or the scene has none), tells the player with the main menu's one-button popup.
    void moreMissionOpen();
    void moreMissionClose();

    // ---- Loading ----
    // Fades into "LoadingScreen" and closes the gun selection 1 second later.
    void OpenLoading();

    void Reflect(engine::Visitor& v) override;

protected:
    void Start() override;

private:
    void Play(const char* state);
    void SelectFirstItem();
};

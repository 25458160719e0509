/*
 * Builds a small world for each test and wires a myGameManager completely before it is activated.
 * The order of use is fixed: constructing HubScene registers the components, preferences are
 * written next, then Build creates the objects and activates the manager. A test that has to
 * change the manager before its first frame calls Build and steps the engine itself; Start does
 * both. Results are read through the scene's pointers, through the list rows and through the
 * events held by the shared analytics instance.
 */
#pragma once
// A small gameplay scene around the mission manager: two missions with start points and asset
// roots, a player with an inventory, the objective list screen (row template, panel, buttons),
// the objective banner, the popup dialog and, when asked for, the ads and analytics facade.
// Preferences are written before the manager wakes; Step() once runs the first frame.
#include <string>
#include <vector>
#include "game/GameComponents.h"
#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderRegistration.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "kits/menu/MenuComponents.h"
#include "kits/menu/PopupDialog.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/NpcComponents.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerComponents.h"
#include "kits/shooter/PlayerInput.h"
#include "game/mission/InteractionPanel.h"
#include "game/mission/MissionHubComponents.h"
#include "game/mission/myGameManager.h"
#include "game/services/AdsManager.h"
#include "sdks/analytics/Analytics.h"

namespace hubtest {

using engine::GameObject;
using engine::Vector3;

// Runs in the body of the HubScene constructor, so the engine member already exists and no
// component has been added yet.
inline void RegisterAll() {
    RegisterGameComponents(engine::Registry::Global());
}

inline shooter::Weapon Gun(std::string name) {
    shooter::Weapon w;
    w.name = std::move(name);
    w.owned = true;
    return w;
}

// `index` is the number shown in a list row and used in the saved-game key. It is independent of
// the position in the list, which is what CompleteObjective works with. The completion status
// keeps its default.
inline GameObjective Objective(int32_t index, std::string description = "",
                               bool spawnEnemy = false) {
    GameObjective o;
    o.index = index;
    o.description = std::move(description);
    o.spawnEnemy = spawnEnemy;
    return o;
}

// A label child under `parent`.
inline engine::Text* AddLabel(engine::Transform& parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent, false);
    return go->AddComponent<engine::Text>();
}

struct HubOptions {
    std::vector<GameObjective> objectives = {Objective(1, "first"), Objective(2, "second"),
                                             Objective(3, "third")};
    bool withAds = true;
    bool withPopup = true;
};

// The pointers stay null until Build has run, and `popup` and `ads` stay null afterwards when
// their option is off. `engine` is the first member, so it is constructed before the others and
// destroyed after them.
struct HubScene {
    engine::Engine engine;
    GameObject* managerObject = nullptr;
    myGameManager* manager = nullptr;
    InteractionPanel* banner = nullptr;
    engine::Text* bannerLabel = nullptr;
    GameObject* rowTemplate = nullptr;
    GameObject* listPanel = nullptr;
    GameObject* listScreen = nullptr;
    engine::Button* listButton = nullptr;
    engine::Button* objectiveButton = nullptr;
    GameObject* assets[2] = {nullptr, nullptr};
    GameObject* starts[2] = {nullptr, nullptr};
    GameObject* playerObject = nullptr;
    shooter::Player* player = nullptr;
    shooter::Inventory* inventory = nullptr;
    menukit::PopupDialog* popup = nullptr;
    AdsManager* ads = nullptr;

    explicit HubScene(HubOptions options = {}) : options_(std::move(options)) { RegisterAll(); }

    // Creates everything and wakes the manager (its Awake runs; Start on the next Step).
    void Build() {
        if (options_.withPopup) popup = menukit::BuildPopupDialog();
        if (options_.withAds) {
            ads = GameObject::Create("Ads")->AddComponent<AdsManager>();
            ads->CancelInvoke(); // no menu load in the middle of a test
        }
        // Index 0 serves the training run and index 1 the main mission. The two start positions
        // differ on every axis, so a player placed at the wrong one is noticed.
        for (int m = 0; m < 2; ++m) {
            assets[m] = GameObject::Create("Mission" + std::to_string(m) + "Assets");
            starts[m] = GameObject::Create("Start" + std::to_string(m));
        }
        starts[0]->transform().SetPosition({10.f, 0.f, 5.f});
        starts[1]->transform().SetPosition({-40.f, 2.f, 7.f});
        // Neither angle equals the player's own 30 degrees, so a rotation copied from a start
        // point would show up in the facing check.
        starts[0]->transform().SetEulerAngles({0.f, 90.f, 0.f});
        starts[1]->transform().SetEulerAngles({0.f, 180.f, 0.f});

        // Created inactive so that the weapons and the current slot are in place before the object
        // is switched on.
        playerObject = GameObject::Create("Player", false);
        playerObject->tag = "Player";
        playerObject->transform().SetEulerAngles({0.f, 30.f, 0.f});
        playerObject->AddComponent<shooter::PlayerInput>()->readDevice = false;
        inventory = playerObject->AddComponent<shooter::Inventory>();
        // The slot is the position in this list: 0 is "hands" and 3 is "m4". Tests rely on slots 2
        // and 3 being present.
        inventory->weapons = {Gun("hands"), Gun("m1911"), Gun("ak47"), Gun("m4")};
        inventory->currentSlot = 0;
        player = playerObject->AddComponent<shooter::Player>();
        playerObject->SetActive(true);

        rowTemplate = GameObject::Create("ObjectiveRow");
        rowTemplate->transform().SetLocalPosition({3.f, 4.f, 0.f});
        // The order of these calls matters, because RowLabel finds the labels by child position: 0
        // number, 1 description, 2 status.
        AddLabel(rowTemplate->transform(), "Number");
        AddLabel(rowTemplate->transform(), "Description");
        AddLabel(rowTemplate->transform(), "Status");
        listScreen = GameObject::Create("ObjectivesScreen", false);
        listPanel = GameObject::Create("ObjectivesPanel");
        // Away from the origin on purpose. A row that kept its world position {3, 4, 0} under this
        // panel would get the local position {-97, -46, 0}, and the placement check would fail.
        listPanel->transform().SetPosition({100.f, 50.f, 0.f});
        listButton = GameObject::Create("ObjectivesButton")->AddComponent<engine::Button>();
        objectiveButton =
            GameObject::Create("ObjectiveButton", false)->AddComponent<engine::Button>();

        GameObject* bannerObject = GameObject::Create("ObjectivePanel", false);
        bannerObject->transform().SetLocalScale({0.f, 0.f, 0.f});
        banner = bannerObject->AddComponent<InteractionPanel>();
        bannerLabel = AddLabel(bannerObject->transform(), "Description");
        banner->description = bannerLabel;
        banner->typeCharacterOffset = 0.01f;

        // Inactive while its fields are filled in; the SetActive(true) at the end of Build wakes
        // it with everything assigned.
        managerObject = GameObject::Create("GameManager", false);
        manager = managerObject->AddComponent<myGameManager>();
        manager->missions = {{&starts[0]->transform(), assets[0]},
                             {&starts[1]->transform(), assets[1]}};
        manager->player = player;
        manager->playerWeapon = inventory;
        manager->objectiveButton = objectiveButton;
        manager->objectivePanel = banner;
        manager->scrn_Objectives = listScreen;
        manager->itemObjective = rowTemplate;
        manager->pnl_Objectives = &listPanel->transform();
        manager->btn_Objective = listButton;
        manager->objectives = options_.objectives;
        managerObject->SetActive(true);
    }

    // Build, then run the first frame.
    void Start() {
        Build();
        engine.Step();
    }

    // Call it before Build for values such as "gameSound", which take effect while the manager
    // wakes.
    static void SetPref(const std::string& key, int value) {
        engine::PlayerPrefs::SetInt(key, value);
    }

    // Names of the analytics events sent so far, in order, without the facade's own "login".
    static std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& e : analytics::Analytics::Instance().events())
            if (e.name != "login") names.push_back(e.name);
        return names;
    }

    // `row` counts the rows created, not the objectives, since some objectives get no row. A row
    // that does not exist throws through at(); the child and its Text must exist, as neither is
    // checked.
    engine::Text& RowLabel(size_t row, int child) const {
        return *manager->ref_Objectives.at(row)
                    ->transform()
                    .GetChild(child)
                    .gameObject()
                    .GetComponent<engine::Text>();
    }

private:
    HubOptions options_;
};

} // namespace hubtest

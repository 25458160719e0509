/*
 * Gathers the registration calls of the engine, the kits and the game's subsystems behind three
 * entry points. Component types go into the registry the caller passes in, while loaders and
 * scenes take no argument and are set up through static calls. No scene file is read here: the
 * builders stored at the end run later, when a scene loads, and by then the component types and
 * loaders its file relies on must be in place.
 */
#include "game/GameComponents.h"

#include <string>
#include <vector>

#include "engine/all/EngineComponents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderAssets.h"
#include "engine/sceneio/SceneFiles.h"
#include "engine/video/VideoClip.h"
#include "kits/camera/CameraRigComponents.h"
#include "kits/effects/VisionEffectComponents.h"
#include "kits/menu/MenuComponents.h"
#include "kits/minimap/MinimapComponents.h"
#include "kits/shooter/NpcComponents.h"
#include "kits/shooter/PlayerComponents.h"
#include "kits/touch/TouchKitComponents.h"
#include "game/frontend/FrontendComponents.h"
#include "game/frontend/StoreAndFeedComponents.h"
#include "game/hud/HudComponents.h"
#include "game/hud/MissionIntroComponents.h"
#include "game/kit/KitComponents.h"
#include "game/mission/CheckpointComponents.h"
#include "game/mission/InGameMenuComponents.h"
#include "game/mission/MissionHubComponents.h"
#include "game/mission/SecurityMachineComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/skydive/SkyDiveComponents.h"
#include "game/world/CombatWorldComponents.h"
#include "game/world/ObjectiveAndDifficultyComponents.h"

void RegisterGameComponents(engine::Registry& registry) {
    // A caller may already have registered the engine's types on the same registry, as the fuzz
    // targets do, so this call has to stay repeatable.
    engine::RegisterEngineComponents(registry);

    // The kits, below the game.
    menukit::RegisterMenuComponents(registry);
    shooter::RegisterShooterPlayerComponents(registry);
    shooter::RegisterShooterNpcComponents(registry);
    touchkit::RegisterTouchKitComponents(registry);
    camerarig::RegisterCameraRigComponents(registry);
    minimap::RegisterMinimapComponents(registry);
    visionfx::RegisterVisionEffectComponents(registry);

    // The game's own subsystems.
    RegisterServicesComponents(registry);
    RegisterStoreAndFeedComponents(registry);
    RegisterHudComponents(registry);
    RegisterMissionIntroComponents(registry);
    RegisterFadeAndMenuComponents(registry);
    RegisterMissionHubComponents(registry);
    RegisterObjectiveAndDifficultyComponents(registry);
    RegisterCheckpointComponents(registry);
    RegisterSecurityMachineComponents(registry);
    RegisterFrontendComponents(registry);
    RegisterSkyDiveComponents(registry);
    RegisterCombatWorldComponents(registry);
    RegisterKitComponents(registry);
}

void RegisterGameAssetLoaders() {
    engine::AnimatorController::RegisterLoader();
    engine::AnimationClip::RegisterLoader();
    engine::RegisterRenderAssetLoaders();
    engine::SceneFiles::RegisterPrefabLoader();
    engine::VideoClip::RegisterLoader();
    engine::AudioClip::RegisterLoader();
}

void RegisterGameScenes() {
    // The position in this list is the scene's build index: LoadScene(0) loads "Boot". Inserting a
    // name before the end shifts the numbers of those after it.
    const std::vector<std::string> scenes = {"Boot", "MainMenu", "LoadingScreen", "Mission",
                                             "SkyDive"};
    engine::SceneManager::SetBuildList(scenes);
    // Each builder captures its own path string, because it runs after this function has returned
    // and `scenes` is gone. "Mission" gives "scenes/Mission", without the extension.
    for (const std::string& name : scenes)
        engine::SceneManager::RegisterBuilder(
            name, [file = "scenes/" + name] { engine::SceneFiles::BuildInto(file); });
}

#pragma once
// The game's registration entry points: everything a scene file, prefab or Instantiate of the
// game may name, and the file loaders its content needs.
//
//   RegisterGameComponents(engine::Registry::Global()); // once per process, before any load
//   engine::Engine engine;
//   RegisterGameAssetLoaders();                          // once per engine
//   engine::SceneFiles::LoadScene("scenes/Mission");
//
// Both are defined here, inline: the registration headers they call are small (declarations
// only), and the game library compiles its subsystem folders, not this one.
//
// Sections: component types · asset loaders · definitions.
#include "engine/all/EngineComponents.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderAssets.h"
#include "engine/sceneio/SceneFiles.h"
#include "kits/camera/CameraRigComponents.h"
#include "kits/effects/VisionEffectComponents.h"
#include "kits/menu/MenuComponents.h"
#include "kits/minimap/MinimapComponents.h"
#include "kits/shooter/NpcComponents.h"
#include "kits/shooter/PlayerComponents.h"
#include "kits/touch/TouchKitComponents.h"
#include "game/hud/HudComponents.h"
#include "game/mission/CheckpointComponents.h"
#include "game/mission/InGameMenuComponents.h"
#include "game/mission/MissionHubComponents.h"
#include "game/mission/SecurityMachineComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/world/ObjectiveAndDifficultyComponents.h"

// ---- Component types ----
// Registers the engine's components and those of every kit and game subsystem (types, the
// methods scene-file listeners may call, enum value names). Calling it again is harmless.
inline void RegisterGameComponents(engine::Registry& registry);

// ---- Asset loaders ----
// Makes the current engine's Resources read the game's file assets under the content root:
// animator controllers and animation clips (anim/*.json), pictures (*.png, *.jpg) and prefabs
// (prefabs/*.json). Call once per engine, before its first scene loads.
inline void RegisterGameAssetLoaders();

// ---- Definitions ----

inline void RegisterGameComponents(engine::Registry& registry) {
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
    RegisterHudComponents(registry);
    RegisterFadeAndMenuComponents(registry);
    RegisterMissionHubComponents(registry);
    RegisterObjectiveAndDifficultyComponents(registry);
    RegisterCheckpointComponents(registry);
    RegisterSecurityMachineComponents(registry);
}

inline void RegisterGameAssetLoaders() {
    engine::AnimatorController::RegisterLoader();
    engine::AnimationClip::RegisterLoader();
    engine::RegisterRenderAssetLoaders();
    engine::SceneFiles::RegisterPrefabLoader();
}

#pragma once
// The game's registration entry points: everything a scene file, prefab or Instantiate of the
// game may name, and the file loaders its content needs.
//
//   RegisterGameComponents(engine::Registry::Global()); // once per process, before any load
//   engine::Engine engine;
//   RegisterGameAssetLoaders();                          // once per engine
//   RegisterGameScenes();                                // the build list, from scene files
//   engine::SceneManager::LoadScene(0);                  // the boot scene
//
// Sections: component types · asset loaders · scenes.
#include "engine/reflect/Registry.h"

// ---- Component types ----
// Registers the engine's components and those of every kit and game subsystem (types, the
// methods scene-file listeners may call, enum value names). Calling it again is harmless.
void RegisterGameComponents(engine::Registry& registry);

// ---- Asset loaders ----
// Makes the current engine's Resources read the game's file assets under the content root:
// animator controllers and animation clips (anim/*.json), pictures (*.png, *.jpg), prefabs
// (prefabs/*.json) and video clips (videos/*.json). Call once per engine, before its first scene
// loads.
void RegisterGameAssetLoaders();

// ---- Scenes ----
// The game's build list (0 "Boot", 1 "MainMenu", 2 "LoadingScreen", 3 "Mission", 4 "SkyDive"
// the sky-diving level, also loaded by name) on the current engine, each scene built from
// <contentRoot>/scenes/<name>.json when it loads. A scene whose
// file is missing or broken does not load (one error line), and the scene before it stays.
void RegisterGameScenes();

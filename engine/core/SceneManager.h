#pragma once
// SceneManager: the build list, the scene sources and the scene switches of the current engine.
//
//   SceneManager::SetBuildList({"Boot", "MainMenu", "LoadingScreen", "Mission"});
//   SceneManager::RegisterBuilder("Boot", [] { GameObject::Create("Ads")->AddComponent<Ads>(); });
//   ...
//   SceneManager::LoadScene(1);                  // switches at the end of this frame
//   auto op = SceneManager::LoadSceneAsync("Mission");
//   op->allowSceneActivation = false;            // hold at 0.9 until the player taps
//   co_await op->Wait();
//
// A switch happens at the end of the frame, after deferred destruction: the new scene is built
// (every object exists before any Awake), the old scene's objects get OnDisable / OnDestroy and
// are deleted (DontDestroyOnLoad objects stay), then the new scene's objects wake; they start at
// the beginning of the next frame. Refs to objects of the old scene read as null afterwards.
//
// Requests: one load is pending at a time and the last valid request wins, so calling LoadScene
// twice in a frame loads the second scene, and a later request (plain or asynchronous) ends a
// pending asynchronous one as failed. A request for a scene that is not in the build list, or that
// has no builder, logs an error and changes nothing (a pending load stays pending). A request
// made while a switch is under way (from the Awake / OnDestroy it runs, or from the sceneLoaded
// and completed listeners) is carried out at the end of the next frame.
//
// A builder that throws leaves nothing of its scene behind; the old scene stays active and one
// error line names the scene and the error.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneManagerService;

// Name and build index of a scene, as a value that stays meaningful after the scene is gone.
struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    friend bool operator==(const SceneInfo&, const SceneInfo&) = default;
};

// An asynchronous scene load. progress() rises over a few frames to 0.9 (ready), stays there
// while allowSceneActivation is false, and reads 1.0 once the switch happened. isDone() turns true
// when the operation ends, loaded or not: failed() tells a load that did not happen (unknown
// scene, builder error, superseded by a later request) and error() says why.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    // Whether the switch may happen as soon as the load is ready. Set it false right after
    // LoadSceneAsync to hold the old scene (a loading screen waiting for a tap).
    bool allowSceneActivation = true;
    // Invoked once when the operation ends, after the new scene's objects woke. An operation
    // returned already done (an unknown scene) never invokes it: check isDone() first.
    Event<AsyncOperation&> completed;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    const SceneInfo& scene() const { return scene_; }

    // For routines: `co_await op->Wait();` resumes in the first frame after the operation ended.
    WaitUntil Wait();

private:
    friend class SceneManagerService;
    SceneInfo scene_;
    float progress_ = 0.f;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

class SceneManager {
public:
    // ---- Set-up (application start, test fixtures) ----
    // The scenes that can be loaded; a scene's build index is its position in the list.
    static void SetBuildList(std::vector<std::string> names);
    static const std::vector<std::string>& buildList();
    static int sceneCountInBuildSettings();
    // Registers (or replaces) the source of a scene: a function creating its objects with
    // GameObject::Create and friends (a scene file loader is one). It may throw to fail the load.
    static void RegisterBuilder(std::string name, std::function<void()> build);

    // ---- Loading (game code) ----
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Never null: an unknown scene gives an operation that is already done and failed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads the active scene again by name (the results panel's restart).
    static void ReloadCurrent();

    // ---- The active scene ----
    static SceneInfo GetActiveScene();
    // Invoked after each switch, once the new scene's objects woke.
    static Event<const SceneInfo&>& sceneLoaded();
};

} // namespace engine

/*
 * Carries out scene loads at the end of a frame instead of at the call. The static functions
 * resolve a name or index against the build list and the registered builders, then store the
 * result as the single pending request of the engine's service. An end-of-frame tick advances that
 * request and, when it is ready, runs the builder, activates the new scene, completes the
 * operation and raises sceneLoaded. A request that has to wait longer is ticked again through
 * BeginFrame.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <optional>
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

// The per-engine state behind SceneManager: build list, builders, the pending request.
class SceneManagerService : public EngineService {
public:
    // Frames an asynchronous load takes to become ready (progress 0.3, 0.6, 0.9).
    static constexpr int kLoadFrames = 3;

    explicit SceneManagerService(Engine& engine) : engine_(engine) {}

    // A request still pending (held, or made during a switch) gets its turn this frame.
    void BeginFrame() override {
        if (pending_ && !tickQueued_) QueueTick();
    }

    std::vector<std::string> buildList;
    std::map<std::string, std::function<void()>, std::less<>> builders;
    Event<const SceneInfo&> sceneLoaded;

    // The scene to load, or the reason it can't be loaded.
    std::optional<SceneInfo> Resolve(std::string_view name, std::string& error) const {
        // A name listed twice resolves to its first position.
        for (size_t i = 0; i < buildList.size(); ++i)
            if (buildList[i] == name) return Checked({buildList[i], int(i)}, error);
        error = "Scene '" + std::string(name) +
                "' couldn't be loaded because it has not been added to the build settings";
        return std::nullopt;
    }
    std::optional<SceneInfo> Resolve(int index, std::string& error) const {
        if (index >= 0 && size_t(index) < buildList.size())
            return Checked({buildList[size_t(index)], index}, error);
        error = "Scene with build index " + std::to_string(index) +
                " couldn't be loaded because it has not been added to the build settings (" +
                std::to_string(buildList.size()) + " scenes in the build list)";
        return std::nullopt;
    }

    // The newest request replaces the pending one. The replaced operation is finished only after
    // the new request is stored, so a listener that asks for yet another load replaces the right
    // one.
    void Request(SceneInfo scene, std::shared_ptr<AsyncOperation> op) {
        std::optional<Pending> superseded = std::move(pending_);
        pending_ = Pending{scene, std::move(op)};
        // During a switch no tick is queued here; BeginFrame queues it in the next frame.
        if (!tickQueued_ && !switching_) QueueTick();
        if (superseded && superseded->op)
            Finish(*superseded->op, "superseded by the load of '" + scene.name + "'");
    }

    // An empty error means success. A failure also sets done_, so code waiting for the end isn't
    // left hanging, while progress_ stays where it was.
    void Finish(AsyncOperation& op, std::string error) {
        op.done_ = true;
        if (error.empty()) {
            op.progress_ = 1.f;
        } else {
            op.failed_ = true;
            op.error_ = std::move(error);
        }
        engine_.Guarded(nullptr, "AsyncOperation.completed", [&] { op.completed.Invoke(op); });
    }

    static std::shared_ptr<AsyncOperation> MakeOperation(SceneInfo scene) {
        auto op = std::make_shared<AsyncOperation>();
        op->scene_ = std::move(scene);
        return op;
    }
    // Doesn't raise completed, because the operation hasn't been handed to the caller yet and can
    // have no listeners.
    static void MarkFailed(AsyncOperation& op, std::string error) {
        op.done_ = op.failed_ = true;
        op.error_ = std::move(error);
    }

private:
    struct Pending {
        SceneInfo scene;
        std::shared_ptr<AsyncOperation> op; // null for a plain LoadScene
        int framesLoading = 0;
    };

    std::optional<SceneInfo> Checked(SceneInfo scene, std::string& error) const {
        if (builders.count(scene.name)) return scene;
        error =
            "Scene '" + scene.name + "' couldn't be loaded because no builder is registered for it";
        return std::nullopt;
    }

    void QueueTick() {
        tickQueued_ = true;
        engine_.AtEndOfFrame([this] { Tick(); });
    }

    // End of frame: advances an asynchronous load, and switches when the request allows it.
    void Tick() {
        // Cleared first, so that an early return below leaves BeginFrame free to queue the next
        // tick.
        tickQueued_ = false;
        if (!pending_) return;
        if (AsyncOperation* op = pending_->op.get()) {
            const int frames = ++pending_->framesLoading;
            op->progress_ = frames >= kLoadFrames ? 0.9f : 0.9f * float(frames) / kLoadFrames;
            // From the third tick on, the request stays pending at 0.9 until allowSceneActivation
            // is true. Returning with pending_ still set is what gets it ticked again.
            if (frames < kLoadFrames || !op->allowSceneActivation) return;
        }
        // Moved out before building, so a load requested by the builder becomes a new pending
        // request and isn't lost with this one.
        Pending request = std::move(*pending_);
        pending_.reset();

        // Requests made from here on (Awake, OnDestroy, listeners) wait for the next frame.
        struct SwitchingScope {
            bool& flag;
            explicit SwitchingScope(bool& f) : flag(f) { flag = true; }
            ~SwitchingScope() { flag = false; }
        } scope(switching_);
        std::string error = Switch(request.scene);
        if (request.op) Finish(*request.op, error);
        if (error.empty())
            engine_.Guarded(nullptr, "SceneManager.sceneLoaded",
                            [&] { sceneLoaded.Invoke(request.scene); });
    }

    // Builds the scene and makes it the active one; on failure returns the error, logged.
    std::string Switch(const SceneInfo& scene) {
        std::string error;
        auto it = builders.find(scene.name);
        if (it == builders.end()) {
            error = "no builder is registered for it";
        } else {
            std::function<void()> build = it->second; // the builder may register builders
            bool building = false;
            try {
                engine_.BeginSceneBuild(scene.name, scene.buildIndex);
                // Set only once BeginSceneBuild has returned, so a failure inside it doesn't lead
                // to abandoning a build that never began.
                building = true;
                build();
            } catch (const std::exception& e) {
                error = e.what();
            } catch (...) {
                error = "unknown exception";
            }
            if (error.empty()) {
                engine_.ActivateBuiltScene();
                return error;
            }
            if (building) engine_.AbandonSceneBuild();
        }
        if (error.empty()) error = "unknown error";
        engine_.log().Write(LogType::Error,
                            "Scene '" + scene.name + "' couldn't be loaded: " + error);
        return error;
    }

    Engine& engine_;
    std::optional<Pending> pending_;
    bool tickQueued_ = false;
    bool switching_ = false;
};

namespace {
SceneManagerService& Loader() {
    return Engine::Current().GetService<SceneManagerService>();
}

void LoadResolved(std::optional<SceneInfo> scene, const std::string& error) {
    if (!scene) {
        Engine::Current().log().Write(LogType::Error, error);
        return;
    }
    Loader().Request(std::move(*scene), nullptr);
}

// A failed lookup still gives the caller an operation, already done and failed and carrying what
// was asked for, so neither path returns null.
std::shared_ptr<AsyncOperation> LoadResolvedAsync(std::optional<SceneInfo> scene,
                                                  const std::string& error, SceneInfo asked) {
    if (!scene) {
        Engine::Current().log().Write(LogType::Error, error);
        auto op = SceneManagerService::MakeOperation(std::move(asked));
        SceneManagerService::MarkFailed(*op, error);
        return op;
    }
    auto op = SceneManagerService::MakeOperation(*scene);
    Loader().Request(std::move(*scene), op);
    return op;
}
} // namespace

// The predicate holds a shared reference, so the operation outlives a caller that drops its own.
// It must therefore be owned by a shared_ptr, as those from MakeOperation are.
WaitUntil AsyncOperation::Wait() {
    return WaitUntil{[self = shared_from_this()] { return self->isDone(); }};
}

void SceneManager::SetBuildList(std::vector<std::string> names) {
    Loader().buildList = std::move(names);
}

const std::vector<std::string>& SceneManager::buildList() {
    return Loader().buildList;
}

int SceneManager::sceneCountInBuildSettings() {
    return int(Loader().buildList.size());
}

// Registering a name again replaces its builder, even for a request already pending, since Switch
// looks the builder up at the time of the switch.
void SceneManager::RegisterBuilder(std::string name, std::function<void()> build) {
    Loader().builders[std::move(name)] = std::move(build);
}

void SceneManager::LoadScene(int buildIndex) {
    std::string error;
    auto scene = Loader().Resolve(buildIndex, error);
    LoadResolved(std::move(scene), error);
}

void SceneManager::LoadScene(std::string_view name) {
    std::string error;
    auto scene = Loader().Resolve(name, error);
    LoadResolved(std::move(scene), error);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    std::string error;
    auto scene = Loader().Resolve(buildIndex, error);
    return LoadResolvedAsync(std::move(scene), error, {"", buildIndex});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    std::string error;
    auto scene = Loader().Resolve(name, error);
    // If the lookup fails the operation carries index -1, even when the name is listed but has no
    // builder.
    return LoadResolvedAsync(std::move(scene), error, {std::string(name), -1});
}

// Goes through the build list by name, so if the active scene isn't listed, an error is logged and
// it stays active.
void SceneManager::ReloadCurrent() {
    LoadScene(GetActiveScene().name);
}

SceneInfo SceneManager::GetActiveScene() {
    Scene& scene = Engine::Current().activeScene();
    return {scene.name(), scene.buildIndex()};
}

Event<const SceneInfo&>& SceneManager::sceneLoaded() {
    return Loader().sceneLoaded;
}

} // namespace engine

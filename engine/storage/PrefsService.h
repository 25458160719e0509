#pragma once
// The engine's own preference store: opened on first use at EngineOptions::prefsPath (in memory
// when empty), committed at the end of every frame that wrote something, on pause and on quit.
// PlayerPrefs uses it whenever no store was bound explicitly.
#include <memory>
#include "engine/core/Engine.h"

namespace engine {

class PrefStore;

class PrefsService : public EngineService {
public:
    explicit PrefsService(Engine& engine);
    ~PrefsService() override;
    PrefStore& store() { return *store_; }

    void EndFrame() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    std::unique_ptr<PrefStore> store_;
};

} // namespace engine

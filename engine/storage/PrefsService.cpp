/*
 * Connects a PrefStore to the engine's options and log, then maps engine callbacks to commits: a
 * frame's end may wait out a retry delay, while pausing and quitting commit at once.
 */
#include "engine/storage/PrefsService.h"

#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"

namespace engine {

PrefsService::PrefsService(Engine& engine) {
    PrefStore::Options options;
    options.path = engine.options().prefsPath;
    // Both callbacks keep this raw pointer, so the log must outlive store_, whose destructor can
    // still commit and report.
    LogSink* sink = &engine.log();
    options.log = [sink](std::string_view line) { sink->Write(LogType::Log, line); };
    options.logError = [sink](std::string_view line) { sink->Write(LogType::Error, line); };
    store_ = std::make_unique<PrefStore>(std::move(options));
}

PrefsService::~PrefsService() = default;

void PrefsService::EndFrame() {
    store_->EndFrame();
}
void PrefsService::OnPause(bool paused) {
    if (paused) store_->Save();
}
void PrefsService::OnQuit() {
    store_->Save();
}

} // namespace engine

/*
 * Runs one windowed session from the parsed options to an exit status. The content folder, start
 * scene and data folder are settled first, then the window opens, and only then is the engine
 * built in an inner scope with content, analytics, drawing and sound attached. The loop runs
 * BeforeFrame, Step and AfterFrame in that order, and then sets how far the next frame advances.
 */
#include "app/run/Play.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include "app/run/DataFolder.h"
#include "app/run/GameContent.h"
#include "app/run/WindowedRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "sdks/analytics/Analytics.h"

namespace fieldops {

PlayOutcome RunPlay(const Options& options, const std::string& exePath) {
    PlayOutcome outcome;
    // Fills the shared outcome and returns a copy, so each failure exits with one statement.
    // Status 1 is the default; an unknown level passes 2.
    auto fail = [&](std::string error, int status = 1) {
        outcome.error = "play: " + std::move(error);
        outcome.exitStatus = status;
        return outcome;
    };
    std::string error;
    const std::string contentDir =
        GameContent::FindContentFolder(options.contentDir, exePath, error);
    if (contentDir.empty()) return fail(error);
    GameContent content(contentDir);
    // Checked before the data folder is opened, so a mistyped level combined with `fresh` ends
    // here and removes no store.
    if (!options.level.empty() && !content.HasScene(options.level))
        return fail("no level '" + options.level + "' in " + contentDir + "/scenes", 2);
    const std::string start = options.level.empty() ? content.StartScene() : options.level;
    if (start.empty()) return fail("the content folder " + contentDir + " holds no scene");
    std::unique_ptr<DataFolder> data = DataFolder::Open(options.dataDir, error);
    if (!data) return fail(error);
    // The store has to go before the engine is constructed, because the engine is handed its path
    // below.
    if (options.fresh && !data->RemoveStore(error)) return fail(error);

    constexpr double kFrame = 1.0 / 60.0;
    // The window is made before the engine and outlives it (the engine's backend draws into it).
    WindowedRun window;
    if (!window.Open(options, error)) return fail(error);
    {
        engine::EngineOptions engineOptions;
        engineOptions.frameTime = kFrame;
        engineOptions.seed = options.seed;
        engineOptions.prefsPath = data->storePath();
        engineOptions.headless = false;
        engine::Engine engine(engineOptions);
        content.InstallInto();
        analytics::Analytics::Instance().SetEventFile(data->analyticsPath());
        window.Attach();
        if (!window.StartSound(error)) engine::Debug::LogWarning("play: " + error + "; no sound");
        engine::SceneManager::LoadScene(start);

        auto last = std::chrono::steady_clock::now();
        for (;;) {
            if (!window.BeforeFrame()) break;
            engine.Step();
            // Polled after each step, so a scene that fails to load later in the game ends the run
            // just as the first one does.
            if (std::string loadError = content.TakeLoadError(); !loadError.empty())
                return fail("a scene file did not load: " + loadError);
            bool quit = false;
            if (!window.AfterFrame(quit, error)) return fail(error);
            if (quit || engine.hasQuit()) break;
            if (window.shotPending()) continue; // exact 1/60 s frames, as fast as they draw
            // Real time: the next frame advances by what this one took; a fast machine waits
            // for the next sixtieth of a second.
            double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
            // A 4 ms frame sleeps about 12.7 ms and counts as 1/60 s; a 25 ms frame does not sleep
            // and counts as 25 ms; a 300 ms stall is cut to 100 ms below.
            if (took < kFrame) {
                std::this_thread::sleep_for(std::chrono::duration<double>(kFrame - took));
                took = kFrame;
            }
            // Taken after the sleep, so the wait is not measured again as part of the next frame.
            last = std::chrono::steady_clock::now();
            engine.SetFrameTime(std::min(took, 0.1));
        }
    }
    return outcome;
}

} // namespace fieldops

#include "app/run/Play.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include "app/run/DataFolder.h"
#include "app/run/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/window/Window.h"
#include "sdks/analytics/Analytics.h"

namespace fieldops {

PlayOutcome RunPlay(const Options& options, const std::string& exePath) {
    PlayOutcome outcome;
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
    if (!options.level.empty() && !content.HasScene(options.level))
        return fail("no level '" + options.level + "' in " + contentDir + "/scenes", 2);
    const std::string start = options.level.empty() ? content.StartScene() : options.level;
    if (start.empty()) return fail("the content folder " + contentDir + " holds no scene");
    std::unique_ptr<DataFolder> data = DataFolder::Open(options.dataDir, error);
    if (!data) return fail(error);
    if (options.fresh && !data->RemoveStore(error)) return fail(error);

    const bool shooting = !options.screenshot.empty();
    constexpr double kFrame = 1.0 / 60.0;
    engine::WindowSettings settings;
    // The window is made before the engine and outlives it (the engine's backend draws into it).
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings, error);
    if (!window) return fail(error);
    {
        engine::EngineOptions engineOptions;
        engineOptions.frameTime = kFrame;
        engineOptions.seed = options.seed;
        engineOptions.prefsPath = data->storePath();
        engineOptions.headless = false;
        engine::Engine engine(engineOptions);
        content.InstallInto();
        analytics::Analytics::Instance().SetEventFile(data->analyticsPath());
        engine::Screen::SetResolution(settings.width, settings.height, false);
        engine::RenderWorld::Current().SetBackend(window->CreateRenderBackend());
        engine::SceneManager::LoadScene(start);

        auto last = std::chrono::steady_clock::now();
        bool shotPending = shooting, captureArmed = false;
        for (;;) {
            if (!window->PumpEvents()) break;
            // The frame about to be drawn is the first at or after the screenshot's time.
            if (shotPending && !captureArmed &&
                double(engine::Time::unscaledTime()) + kFrame >= options.screenshotAt) {
                window->CaptureNextFrame();
                captureArmed = true;
            }
            engine.Step();
            if (std::string loadError = content.TakeLoadError(); !loadError.empty())
                return fail("a scene file did not load: " + loadError);
            if (captureArmed) {
                if (!engine::Window::WritePng(window->lastCapture(), options.screenshot, error))
                    return fail(error);
                shotPending = captureArmed = false;
                if (options.quitAfterShot) break;
            }
            if (engine.hasQuit()) break;
            if (shotPending) continue; // fixed 1/60 s frames, as fast as they draw
            // Real time: the next frame advances by what this one took; a fast machine waits
            // for the next sixtieth of a second.
            double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - last).count();
            if (took < kFrame) {
                std::this_thread::sleep_for(std::chrono::duration<double>(kFrame - took));
                took = kFrame;
            }
            last = std::chrono::steady_clock::now();
            engine.SetFrameTime(std::min(took, 0.1));
        }
    }
    return outcome;
}

} // namespace fieldops

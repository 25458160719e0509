/*
 * Plays one complete session of the game, drawing it in a window only on request. The starting
 * state comes from a recording's header or from the options; after that the engine is stepped
 * frame by frame, with input fed in before each step. Input from the bot goes through a single
 * callback that stamps, applies and records it, so that a replay can send the same events before
 * the same frames. Setup order matters: the data folder is locked before its store is touched, and
 * the store is settled before the engine is built on it. Setup and load failures return early,
 * while the other endings leave the loop and share the code that works out the result.
 */
#include "app/run/Autoplay.h"

#include <chrono>
#include <memory>
#include "app/bot/Bot.h"
#include "app/bot/Observer.h"
#include "app/run/DataFolder.h"
#include "app/run/GameContent.h"
#include "app/run/InputRecording.h"
#include "app/run/StoreSnapshot.h"
#include "app/run/Transcript.h"
#include "app/run/WindowedRun.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequests.h"
#include "sdks/analytics/Analytics.h"

namespace fieldops {

namespace {

// Used for bot runs only; a replay takes the frame time from its recording, since another step
// length would change the game.
constexpr double kFrameTime = 1.0 / 60.0;

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

} // namespace

AutoplayOutcome RunAutoplay(const Options& options, const std::string& exePath) {
    AutoplayOutcome outcome;
    // Fills the captured outcome and returns a copy, so a caller can write "return fail(...)".
    // Status 1 is the default; an unknown level passes 2 for bad usage.
    auto fail = [&](std::string error, int status = 1) {
        outcome.error = std::move(error);
        outcome.exitStatus = status;
        return outcome;
    };

    std::string error;
    const std::string contentDir =
        GameContent::FindContentFolder(options.contentDir, exePath, error);
    if (contentDir.empty()) return fail(error);
    GameContent content(contentDir);

    // Declared outside the engine's block below, so the folder stays locked until the engine has
    // been destroyed.
    std::unique_ptr<DataFolder> data = DataFolder::Open(options.dataDir, error);
    if (!data) return fail(error);

    // What the run starts from: the recording's header when replaying, else the options.
    Recording replay;
    RecordingHeader header;
    const bool replaying = !options.replay.empty();
    if (replaying) {
        if (!ReadRecording(options.replay, replay, error)) return fail(error);
        header = replay.header;
        // The recorded starting store goes in place before the engine opens that path. The fresh
        // option plays no part here.
        if (!WriteStoreFile(data->storePath(), header.store, error)) return fail(error);
    } else {
        header.seed = options.seed;
        header.frameTime = kFrameTime;
        header.level = options.level;
        // Removal comes before the snapshot below, so the recording of a fresh run describes the
        // store after it was removed.
        if (options.fresh && !data->RemoveStore(error)) return fail(error);
        // The snapshot is needed only for a recording's header. It has to be taken before the
        // engine runs, because it must hold the starting values and not those the game saves
        // later.
        if (!options.record.empty() && !ReadStoreFile(data->storePath(), header.store, error))
            return fail(error);
    }

    std::string start = header.level.empty() ? content.StartScene() : header.level;
    // Only a level asked for by name can fail here, as StartScene returns nothing but scenes that
    // have a file. The message lists the build list without the scenes that lack one.
    if (!header.level.empty() && !content.HasScene(header.level)) {
        std::vector<std::string> levels;
        for (const std::string& name : content.buildList())
            if (content.HasScene(name)) levels.push_back(name);
        return fail("no level '" + header.level + "' in " + contentDir +
                        "/scenes (there are: " + Joined(levels) + ")",
                    2);
    }
    if (start.empty()) return fail("the content folder " + contentDir + " holds no scene");

    InputRecorder recorder;
    if (!options.record.empty() && !recorder.Open(options.record, header, error))
        return fail(error);
    Transcript transcript;
    if (!transcript.Open(options.transcript, !options.quiet, error)) return fail(error);

    // --window: the same run drawn in a window (made before the engine, which draws into it).
    WindowedRun window;
    if (options.window && !window.Open(options, error)) return fail(error);

    const auto wallStart = std::chrono::steady_clock::now();
    int64_t frames = 0;
    std::string result;
    // Empty for a bot run until the plan ends. A replay starts with the recorded outcome, so the
    // result and exit status below are worked out the same way.
    std::string botOutcome = replay.outcome; // how the bot's plan ended
    {
        engine::EngineOptions engineOptions;
        engineOptions.frameTime = header.frameTime;
        engineOptions.seed = header.seed;
        engineOptions.prefsPath = data->storePath();
        engineOptions.headless = true;
        engine::Engine engine(engineOptions);
        // The scene builders must be registered before LoadScene below asks for the starting
        // scene.
        content.InstallInto();
        if (options.window) window.Attach();
        analytics::Analytics::Instance().SetEventFile(data->analyticsPath());
        // Offline: the run depends on the seed and the inputs only, never on a server's answer
        // or its timing (the more-missions feed says it could not load, as without a network).
        engine::WebRequests::settings().offline = true;

        Observer observer(engine, transcript);
        transcript.Line(0.0, "fieldops autoplay, seed " + std::to_string(header.seed) +
                                 (replaying ? ", replaying " + options.replay : std::string()));
        if (const auto missing = content.MissingScenes(); !missing.empty() && header.level.empty())
            transcript.Line(0.0, "content: no scene file for " + Joined(missing) +
                                     "; starting at " + start);
        engine::SceneManager::LoadScene(start);

        // The frame count is captured by reference, so an event carries the number of frames
        // already run: one sent before the very first step would get 0. Notes are written to the
        // transcript instead of being applied, but are recorded too, so that a replay prints them
        // at the same place.
        Hands hands([&](InputEvent e) {
            e.frame = frames;
            if (e.kind == InputEvent::Kind::Note) {
                transcript.Line(double(engine::Time::unscaledTime()), e.name);
            } else {
                ApplyInput(e);
            }
            recorder.Write(e);
        });
        Bot bot(hands);
        BotScheduler scheduler;
        // This points at a local object, so the returns inside the loop and the code after it set
        // it back to null before the scheduler is destroyed.
        BotScheduler::Current() = &scheduler;
        BotTask<std::string> plan = bot.Play();
        size_t nextEvent = 0;
        bool planRunning = !replaying;
        bool started = false;
        // A recording that was cut off has no end line and leaves lastFrame at -1. The replay then
        // runs one frame past the last event: with that event on frame 312 the limit is 313, so
        // frame 312 still runs with its input. Without events no frame is run.
        const int64_t lastFrame =
            replay.lastFrame >= 0 ? replay.lastFrame
                                  : (replay.events.empty() ? 0 : replay.events.back().frame + 1);

        for (;;) {
            // This frame's input.
            if (replaying) {
                // Takes all events that are due. One forward index is enough because ReadRecording
                // refuses events out of frame order.
                while (nextEvent < replay.events.size() &&
                       replay.events[nextEvent].frame <= frames) {
                    const InputEvent& e = replay.events[nextEvent++];
                    if (e.kind == InputEvent::Kind::Note) {
                        transcript.Line(double(engine::Time::unscaledTime()), e.name);
                    } else {
                        ApplyInput(e);
                    }
                }
                // Checked after the events are sent, not before: when the bot's plan ends, its
                // closing note carries the same number as the end line, and it would otherwise be
                // missing from the replayed transcript.
                if (frames >= lastFrame) break;
            } else if (planRunning && frames > 0) {
                // The bot looks at the first frame before it acts.
                if (!started) {
                    plan.Start(scheduler);
                    started = true;
                }
                // The plan advances once per frame, before the engine steps, so what it sends
                // takes effect in the coming frame.
                scheduler.Resume();
                if (plan.done()) {
                    planRunning = false;
                    std::string said;
                    // An exception that ended the plan comes out of result(). It is turned into a
                    // "stopped: " outcome, so the run still gets its summary and its recording is
                    // finished.
                    try {
                        said = plan.result();
                    } catch (const std::exception& e) {
                        said = std::string("stopped: the bot failed: ") + e.what();
                    }
                    hands.ReleaseAll();
                    hands.Note("bot: " + said);
                    botOutcome = said;
                    break;
                }
            }

            if (options.window && !window.BeforeFrame()) break;
            engine.Step();
            ++frames;
            if (bool quit = false; options.window) {
                if (!window.AfterFrame(quit, error)) {
                    BotScheduler::Current() = nullptr;
                    return fail(error);
                }
                if (quit) break;
            }
            // The builders set up by InstallInto keep the loader's message; polling after each
            // step stops the run on the frame where the load failed.
            if (std::string loadError = content.TakeLoadError(); !loadError.empty()) {
                BotScheduler::Current() = nullptr;
                return fail("a scene file did not load: " + loadError);
            }
            // The observer looks before the checks below, which read the results title from it.
            observer.Look();
            transcript.Progress(observer.scene(), observer.checkpoint(),
                                double(engine::Time::unscaledTime()));
            // A replay ignores the results page and the time limit and goes on to its recorded
            // last frame, so it runs as many frames as the recorded run.
            if (!replaying && !observer.resultsTitle().empty()) break;
            if (engine.hasQuit()) break;
            // Giving up leaves botOutcome empty, so the run does not count as played. The note
            // drops fractions: a limit of 90.5 is reported as 90 s.
            if (!replaying && double(engine::Time::unscaledTime()) >= options.maxGameTime) {
                hands.ReleaseAll();
                hands.Note("bot: gave up after " + std::to_string(int(options.maxGameTime)) +
                           " s of game time");
                break;
            }
        }
        BotScheduler::Current() = nullptr;

        const double gameTime = double(engine::Time::unscaledTime());
        // The results page decides; a level without one (the sky-dive) is played when the bot
        // got through its plan.
        const bool played = botOutcome.rfind("done: ", 0) == 0;
        if (!observer.resultsTitle().empty()) {
            result = observer.resultsTitle();
        } else if (played) {
            // Cuts off the six characters of "done: ", which the prefix test above has found.
            result = observer.scene() + " played: " + botOutcome.substr(6);
        } else {
            result = "unfinished in " + (observer.scene().empty() ? "no scene" : observer.scene());
        }
        // Either condition is enough for status 0: a finished plan counts even when the results
        // page shows another title.
        outcome.exitStatus = result == "Game Finished" || played ? 0 : 1;
        // The number of frames run becomes the recording's end line, which a replay uses as its
        // stopping point.
        recorder.Finish(frames, botOutcome);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        transcript.Summary(result, gameTime, frames, wall);
    } // the engine goes: the store is committed and closed before the folder is unlocked

    outcome.result = result;
    return outcome;
}

} // namespace fieldops

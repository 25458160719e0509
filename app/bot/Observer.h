#pragma once
// Observer: turns what is on the screen into transcript lines, frame after frame: scene loads,
// popups with their texts, the checkpoint markers on the minimap and the distance to go,
// objectives completed (the objective banner), kills, the results page with its figures, and
// the game's error lines. It sees what the bot sees (Eyes) and nothing else, and it runs the
// same whether the bot or a replay plays, so both write the same lines.
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "app/bot/Eyes.h"
#include "app/run/Transcript.h"
#include "engine/core/Event.h"

namespace engine {
class Engine;
struct SceneInfo;
} // namespace engine

namespace fieldops {

class Observer {
public:
    Observer(engine::Engine& engine, Transcript& transcript);
    ~Observer();

    // After every frame.
    void Look();

    // How the run ended as far as the screen tells: the results page's title, else empty.
    const std::string& resultsTitle() const { return resultsTitle_; }
    const std::string& scene() const { return scene_; }
    const std::string& checkpoint() const { return checkpoint_; }
    int errorCount() const { return errors_; }

private:
    double Now() const;
    void Say(const std::string& text);

    engine::Engine& engine_;
    Transcript& transcript_;
    std::string scene_;
    double sceneLoadedAt_ = -1.0;
    std::vector<std::string> pendingLines_; // from callbacks inside the frame
    std::optional<SeenPopup> popup_;
    std::vector<std::string> markers_;
    bool distanceShown_ = false;
    struct Watched {
        std::string current, reported;
        int steadyFrames = 0;
    };
    std::map<std::string, Watched> watched_; // by label path
    std::vector<const void*> fallen_;        // soldiers already reported down
    std::string checkpoint_;
    std::string resultsTitle_;
    int errors_ = 0;
};

} // namespace fieldops

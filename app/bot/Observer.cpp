#include "app/bot/Observer.h"

#include <algorithm>
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "kits/shooter/NpcDamage.h"

namespace fieldops {

namespace {

// HUD labels worth a line when they change, with how to say it.
struct WatchedLabel {
    const char* path;
    const char* what;
    bool firstIsQuiet; // the first text seen is the starting value, not an event
};
constexpr WatchedLabel kWatched[] = {
    {"HUD/Enemies/Killed", "kills", true}, // the 0 a mission starts with is no news
    {"HUD/ObjectiveBanner/Message", "objective", false},
};
constexpr int kSteadyFrames = 6;

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

Observer::Observer(engine::Engine& engine, Transcript& transcript)
    : engine_(engine), transcript_(transcript) {
    engine_.log().onEntry = [this](const engine::LogEntry& entry) {
        if (entry.type != engine::LogType::Error) return;
        ++errors_;
        pendingLines_.push_back("game error: " + entry.message);
    };
}

Observer::~Observer() {
    engine_.log().onEntry = nullptr;
}

double Observer::Now() const {
    return double(engine::Time::unscaledTime());
}

void Observer::Say(const std::string& text) {
    transcript_.Line(Now(), text);
}

void Observer::Look() {
    for (const std::string& line : pendingLines_)
        Say(line);
    pendingLines_.clear();

    const engine::SceneInfo active = engine::SceneManager::GetActiveScene();
    if (active.name != scene_ || Eyes::SceneLoadedAt() != sceneLoadedAt_) {
        scene_ = active.name;
        sceneLoadedAt_ = Eyes::SceneLoadedAt();
        popup_.reset();
        markers_.clear();
        watched_.clear();
        fallen_.clear();
        distanceShown_ = false;
        checkpoint_.clear();
        Say("scene " + scene_ + " loaded (index " + std::to_string(active.buildIndex) + ")");
    }

    std::optional<SeenPopup> popup = Eyes::Popup();
    if (popup && popup != popup_) {
        std::string line = "popup " + Quoted(popup->heading) + ": " + Quoted(popup->instruction);
        for (const std::string* b : {&popup->positive, &popup->negative})
            if (!b->empty()) line += " [" + *b + "]";
        Say(line);
    }
    popup_ = popup;

    std::vector<std::string> markers;
    for (const Eyes::Marker& m : Eyes::MinimapMarkers())
        markers.push_back(m.name);
    for (const std::string& m : markers)
        if (std::find(markers_.begin(), markers_.end(), m) == markers_.end()) {
            Say("minimap: " + m + " marked");
            checkpoint_ = m;
        }
    markers_ = std::move(markers);

    const std::optional<int> distance = Eyes::CheckpointDistance();
    if (distance && !distanceShown_) Say("checkpoint arrow: " + std::to_string(*distance) + " M");
    distanceShown_ = distance.has_value();

    // A label is reported once it has held still for a moment (the objective banner types its
    // message out letter by letter), and only when it says something new.
    for (const WatchedLabel& w : kWatched) {
        const std::optional<std::string> text = Eyes::LabelAt(w.path);
        Watched& state = watched_[w.path];
        if (!text) {
            state = {};
            continue;
        }
        if (*text != state.current) {
            state.current = *text;
            state.steadyFrames = 0;
            continue;
        }
        if (++state.steadyFrames != kSteadyFrames) continue;
        if (state.current != state.reported && !(state.reported.empty() && w.firstIsQuiet))
            Say(std::string(w.what) + ": " + Quoted(state.current));
        state.reported = state.current;
    }

    // Soldiers falling, wherever they are: the player hears the shot and sees the body drop.
    for (shooter::NpcDamage* npc : engine::FindObjectsOfType<shooter::NpcDamage>()) {
        if (!npc->IsDead() || std::find(fallen_.begin(), fallen_.end(), npc) != fallen_.end())
            continue;
        fallen_.push_back(npc);
        // Named as the scene names the soldier: the object holding its body.
        const engine::Transform* body = &npc->transform();
        const engine::Transform* named = body->parent() ? body->parent() : body;
        Say("enemy down: " + named->gameObject().name);
    }

    if (resultsTitle_.empty()) {
        if (std::optional<std::string> title = Eyes::ResultsTitle()) {
            resultsTitle_ = *title;
            std::string line = "results page:";
            for (const SeenLabel& label : Eyes::ResultsLabels())
                line.append(" ").append(Quoted(label.text));
            Say(line);
        }
    }
}

} // namespace fieldops

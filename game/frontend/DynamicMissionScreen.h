#pragma once
// DynamicMissionScreen: the more-missions list of the main menu. It sits on an object that is
// active with the menu and, at its first frame (Start), downloads the feed at `link` once: a JSON
// array of records with the text fields "name", "status", "bundle_id", "thumbnail_url" and
// "game_link". Records whose status is exactly "True" and that are not this app itself become
// MissionItem entries under the container, numbered 1, 2, 3 ... in feed order; entries are only
// ever added.
//
// The feed comes from the network and is not trusted: a failed download, a document that is not
// a JSON array, or a record that is not an object of text fields gives no entry for it and one
// log line, never a crash. The level select counts the container's children to tell whether
// there is anything to show.
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frontend/MissionStats.h"

namespace engine {
class Transform;
}

class MissionItem;

class DynamicMissionScreen : public engine::Behaviour {
public:
    // The longest part of a feed response written to the log.
    static constexpr size_t kMaxLoggedFeedChars = 4096;

    // ---- Scene settings ----
    std::string link = "https://fieldops.studio/feeds/more-missions.json"; // the feed's address
    engine::Ref<MissionItem> itemMissionStats;                             // the entry template
    engine::Ref<engine::Transform> pnl_MissionItemsContainer; // shown entries, in feed order

    void Reflect(engine::Visitor& v) override;

    engine::Routine DownloadData(std::string url);
    // Adds one entry per shown record.
    void PopulateData(const std::vector<MissionStats>& stats);
    // Reads a feed document; records that cannot be read are left out with one log line each,
    // a document that is not an array gives none and one log line.
    static std::vector<MissionStats> ParseFeed(std::string_view text);

protected:
    void Start() override;
};

#pragma once
// MissionStats: one record of the more-missions feed, every field text as the feed gives it.
#include <string>

namespace engine {
class Visitor;
}

struct MissionStats {
    std::string name;          // display name of the mission
    std::string status;        // shown only when exactly "True"
    std::string bundle_id;     // the mission app's package identifier
    std::string thumbnail_url; // the entry's picture
    std::string game_link;     // the mission's store page

    void Reflect(engine::Visitor& v);
};

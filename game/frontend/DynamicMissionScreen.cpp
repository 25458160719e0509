/*
 * Fetches the feed in a coroutine and turns it into list entries in three steps: DownloadData
 * waits for the response, ParseFeed reads it into MissionStats records, and PopulateData filters
 * those and instantiates the template for each one left. ParseFeed judges only the form of a
 * record; whether it is shown is decided in PopulateData.
 */
#include "game/frontend/DynamicMissionScreen.h"

#include <exception>
#include <nlohmann/json.hpp>
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/WebRequests.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Visitor.h"
#include "game/frontend/MissionItem.h"

void DynamicMissionScreen::Reflect(engine::Visitor& v) {
    v.Field("link", link);
    v.Field("itemMissionStats", itemMissionStats);
    v.Field("pnl_MissionItemsContainer", pnl_MissionItemsContainer);
}

void DynamicMissionScreen::Start() {
    StartCoroutine(DownloadData(link));
}

// The address is taken by value so that the coroutine owns it while suspended.
engine::Routine DynamicMissionScreen::DownloadData(std::string url) {
    auto request = engine::WebRequests::Get(url);
    co_await engine::WebRequests::Wait(request);
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Debug::Log("More missions not loaded: " + request->error());
        co_return;
    }
    const std::string& text = request->text();
    engine::Debug::Log(
        text.size() <= kMaxLoggedFeedChars ? text : text.substr(0, kMaxLoggedFeedChars) + "...");
    PopulateData(ParseFeed(text));
}

std::vector<MissionStats> DynamicMissionScreen::ParseFeed(std::string_view text) {
    std::vector<MissionStats> out;
    // With exceptions switched off, malformed JSON yields a discarded value, which is not an array
    // and so ends in the branch below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        engine::Debug::Log("More missions feed is not a JSON array");
        return out;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& entry = doc[i];
        MissionStats stats;
        bool readable = entry.is_object();
        if (readable) {
            for (auto [key, field] :
                 {std::pair{"name", &stats.name}, std::pair{"status", &stats.status},
                  std::pair{"bundle_id", &stats.bundle_id},
                  std::pair{"thumbnail_url", &stats.thumbnail_url},
                  std::pair{"game_link", &stats.game_link}}) {
                auto it = entry.find(key);
                if (it == entry.end()) continue; // a missing field reads empty
                if (!it->is_string()) {
                    readable = false;
                    break;
                }
                *field = it->get<std::string>();
            }
        }
        // Fields read before the bad one are dropped along with the record; the loop goes on with
        // the next.
        if (!readable) {
            engine::Debug::Log("More missions feed record " + std::to_string(i) +
                               " left out: not an object of text fields");
            continue;
        }
        out.push_back(std::move(stats));
    }
    return out;
}

void DynamicMissionScreen::PopulateData(const std::vector<MissionStats>& stats) {
    int counter = 0;
    for (const MissionStats& record : stats) {
        // An exact match: "true" or a missing status, which reads as empty, hides the record.
        if (record.status != "True") continue;
        if (record.bundle_id == engine::Application::identifier()) continue;
        MissionItem* item =
            engine::Instantiate(itemMissionStats.get(), pnl_MissionItemsContainer.get(), false);
        // The counter moves only for shown records: with statuses "False", "True", "True" the
        // entries are numbered 1 and 2.
        item->InitItem(record, ++counter);
    }
}

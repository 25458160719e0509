/*
 * Checks each event by name, stamps it with the engine's unscaled time and keeps it in memory,
 * then writes it as a JSON line if an event file is open. Both LogEvent overloads go through Log,
 * which stores the event before handing it to Append, so a failed write never costs the copy in
 * memory. User properties are not stored with the event: Append reads the current map, so a
 * property must be set before the events that should carry it in the file.
 */
#include "sdks/analytics/Analytics.h"

#include <utility>
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"

namespace analytics {

Analytics& Analytics::Instance() {
    return engine::Engine::Current().GetService<Analytics>();
}

Analytics::Analytics(engine::Engine& engine) : engine_(engine) {}

Analytics::~Analytics() = default;

// ---- Settings -------------------------------------------------------------------------------

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!IsValidName(name, kMaxUserPropertyNameLength)) {
        engine::Debug::LogWarning("analytics: invalid user property name '" + std::string(name) +
                                  "' (1-24 letters, digits or underscores, starting with a "
                                  "letter); property not set");
        return;
    }
    // The size is in bytes, so text outside ASCII reaches the limit sooner: 19 two-byte characters
    // make 38 and are refused. A refused value leaves the property's earlier value in place.
    if (value.size() > kMaxUserPropertyValueLength) {
        engine::Debug::LogWarning("analytics: value of user property '" + std::string(name) +
                                  "' is longer than 36 characters; property not set");
        return;
    }
    userProperties_[std::string(name)] = std::string(value);
}

void Analytics::SetMinimumSessionDuration(std::chrono::milliseconds duration) {
    minimumSession_ = duration;
}

void Analytics::SetSessionTimeoutDuration(std::chrono::milliseconds duration) {
    sessionTimeout_ = duration;
}

// ---- Events ---------------------------------------------------------------------------------

void Analytics::LogEvent(std::string_view name) {
    Log(name, nullptr);
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, int value) {
    // A local is enough here, because Log copies the parameter into the event before it returns.
    const Parameter parameter{std::string(parameterName), value};
    Log(name, &parameter);
}

bool Analytics::IsValidName(std::string_view name, size_t maxLength) {
    // The empty test must come first, since front() on an empty view is undefined.
    if (name.empty() || name.size() > maxLength) return false;
    // ASCII only, whatever the locale.
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !digit(c) && c != '_') return false;
    return true;
}

void Analytics::Log(std::string_view name, const Parameter* parameter) {
    // Tested before the names, so an event logged while collection is off is not counted in
    // dropped_, even with an invalid name.
    if (!collectionEnabled_) return;
    if (!IsValidName(name, kMaxEventNameLength)) {
        ++dropped_;
        engine::Debug::LogWarning("analytics: invalid event name '" + std::string(name) +
                                  "' (1-40 letters, digits or underscores, starting with a "
                                  "letter); event dropped");
        return;
    }
    if (parameter && !IsValidName(parameter->name, kMaxEventNameLength)) {
        ++dropped_;
        engine::Debug::LogWarning("analytics: invalid parameter name '" + parameter->name +
                                  "' in event '" + std::string(name) + "'; event dropped");
        return;
    }
    LoggedEvent event{std::string(name), {}, engine_.time().unscaledTime};
    if (parameter) event.parameters.push_back(*parameter);
    // The move empties the local event, so Append has to be given the stored one.
    events_.push_back(std::move(event));
    Append(events_.back());
}

// ---- Event file -----------------------------------------------------------------------------

bool Analytics::SetEventFile(const std::string& path) {
    if (file_.is_open()) file_.close();
    file_.clear();
    filePath_.clear();
    // A new call gives writing another chance after a failure, even with the same path.
    writeFailed_ = false;
    if (path.empty()) return true;
    // Append mode keeps the lines of earlier runs; binary mode keeps each line ending a single
    // '\n' on every platform.
    file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_) {
        file_.clear();
        engine::Debug::LogError("analytics: cannot open event file '" + path +
                                "'; events are kept in memory only");
        return false;
    }
    filePath_ = path;
    return true;
}

void Analytics::Append(const LoggedEvent& event) {
    if (!file_.is_open() || writeFailed_) return;
    // Starts as an object so that an event without parameters is written with {} and not null.
    nlohmann::json params = nlohmann::json::object();
    for (const Parameter& p : event.parameters)
        params[p.name] = p.value;
    nlohmann::json line = {{"name", event.name},
                           {"params", std::move(params)},
                           {"time", event.time},
                           {"user_properties", userProperties_}};
    // Property values come from the game and may hold any bytes: invalid UTF-8 is replaced
    // rather than thrown on, so one odd value cannot lose the line.
    file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    file_.flush(); // a crash right after an event still finds it on disk
    // Tested after the flush, because an error in buffered output may only show once it is pushed
    // out.
    if (!file_) {
        writeFailed_ = true;
        file_.close();
        engine::Debug::LogError("analytics: writing to event file '" + filePath_ +
                                "' failed; later events are kept in memory only");
    }
}

// ---- What was recorded ----------------------------------------------------------------------

std::vector<std::string> Analytics::EventNames() const {
    std::vector<std::string> names;
    names.reserve(events_.size());
    for (const LoggedEvent& e : events_)
        names.push_back(e.name);
    return names;
}

} // namespace analytics

#pragma once
// Analytics: the analytics SDK, offline. Logged events are validated, kept in memory in order
// and, when an event file is set, appended to it as one JSON object per line, flushed per event:
//
//   {"name":"level_up","params":{"level":3},"time":12.5,"user_properties":{"tier":"gold"}}
//
// ("time" is the engine's unscaled time in seconds.) Nothing leaves the machine.
//
// One instance per engine: Instance() is the current engine's, created on first use.
//
// Sections: standard names · settings · events · event file · what was recorded (tests).
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Engine.h"

namespace analytics {

// ---- Standard names ----
inline constexpr const char* kEventLogin = "login";
inline constexpr const char* kUserPropertySignUpMethod = "sign_up_method";

// Name rules: letters, digits and underscores, starting with a letter; events and parameters
// up to 40 characters, user properties up to 24 with values up to 36.
inline constexpr size_t kMaxEventNameLength = 40;
inline constexpr size_t kMaxUserPropertyNameLength = 24;
inline constexpr size_t kMaxUserPropertyValueLength = 36;

struct Parameter {
    std::string name;
    int value = 0;
};

struct LoggedEvent {
    std::string name;
    std::vector<Parameter> parameters;
    double time = 0; // unscaled seconds
};

class Analytics : public engine::EngineService {
public:
    static Analytics& Instance(); // the current engine's analytics
    explicit Analytics(engine::Engine& engine);
    ~Analytics() override;

    // ---- Settings ----
    // Collection is on by default; while it is off, events are dropped without a trace.
    // Settings made while it is off still apply.
    void SetAnalyticsCollectionEnabled(bool enabled);
    // Attached to every later event. An invalid name or a too long value is dropped with a log
    // line.
    void SetUserProperty(std::string_view name, std::string_view value);
    // Sessions: the time of use before a session counts (default 10 s) and the idle time that
    // ends it (default 30 min).
    void SetMinimumSessionDuration(std::chrono::milliseconds duration);
    void SetSessionTimeoutDuration(std::chrono::milliseconds duration);

    // ---- Events ----
    // An invalid event or parameter name drops the event with a log line.
    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameterName, int value);

    // ---- Event file ----
    // Appends every later event to `path` (created if missing). False, with an error line, when
    // it cannot be opened; events are then kept in memory only. An empty path stops writing.
    bool SetEventFile(const std::string& path);
    const std::string& eventFile() const { return filePath_; }

    // ---- What was recorded (tests) ----
    bool collectionEnabled() const { return collectionEnabled_; }
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
    std::chrono::milliseconds minimumSessionDuration() const { return minimumSession_; }
    std::chrono::milliseconds sessionTimeoutDuration() const { return sessionTimeout_; }
    const std::vector<LoggedEvent>& events() const { return events_; }
    std::vector<std::string> EventNames() const;
    size_t droppedEventCount() const { return dropped_; } // invalid names only

    static bool IsValidName(std::string_view name, size_t maxLength);

private:
    void Log(std::string_view name, const Parameter* parameter);
    void Append(const LoggedEvent& event);

    engine::Engine& engine_;
    bool collectionEnabled_ = true;
    std::map<std::string, std::string> userProperties_;
    std::chrono::milliseconds minimumSession_{10'000};
    std::chrono::milliseconds sessionTimeout_{1'800'000};
    std::vector<LoggedEvent> events_;
    size_t dropped_ = 0;
    std::string filePath_;
    std::ofstream file_;
    bool writeFailed_ = false;
};

} // namespace analytics

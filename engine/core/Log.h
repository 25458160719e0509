#pragma once
// Debug logging. Every line goes into the current engine's LogSink, where tests read it; with no
// engine, lines go to standard error. Lines carry no level beyond log / warning / error.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

struct LogEntry {
    LogType type;
    std::string message;
};

class LogSink {
public:
    void Write(LogType type, std::string_view message);

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Whether any line (of any type) contains the text.
    bool Contains(std::string_view text) const;
    // How many lines contain the text.
    size_t Count(std::string_view text) const;
    std::vector<std::string> Errors() const;
    std::vector<std::string> Lines() const;
    void Clear() { entries_.clear(); }

    bool echo = false;                            // also print every line to stderr
    std::function<void(const LogEntry&)> onEntry; // observer, e.g. the autoplay transcript

private:
    std::vector<LogEntry> entries_;
};

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

} // namespace engine

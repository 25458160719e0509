/*
 * Routes Debug calls to the current engine's sink, or straight to stderr when no engine exists.
 * The sink stores each line first, then optionally echoes it, then calls the observer, and its
 * queries scan the stored lines in order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include "engine/core/Engine.h"

namespace engine {

void LogSink::Write(LogType type, std::string_view message) {
    entries_.push_back({type, std::string(message)});
    if (echo) {
        const char* prefix = type == LogType::Error     ? "[error] "
                             : type == LogType::Warning ? "[warning] "
                                                        : "";
        // A string_view need not end in a zero byte, so the length is passed explicitly.
        std::fprintf(stderr, "%s%.*s\n", prefix, int(message.size()), message.data());
    }
    // The observer gets a reference into entries_, good only until the next Write or Clear.
    if (onEntry) onEntry(entries_.back());
}

bool LogSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
size_t LogSink::Count(std::string_view text) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> LogSink::Errors() const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.type == LogType::Error) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogSink::Lines() const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        out.push_back(e.message);
    return out;
}

static void Write(LogType type, std::string_view message) {
    if (Engine* e = Engine::TryCurrent()) {
        e->log().Write(type, message);
    } else {
        std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
    }
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

} // namespace engine

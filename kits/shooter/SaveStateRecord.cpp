/*
 * Stores named values as text in entries_, with index_ mapping each name to its position there.
 * The setters all end in SetString, and the typed getters parse on reading, so a value's type is
 * not recorded. ToText and FromText must agree on the escaping; FromText rebuilds the record
 * through SetString, so a repeated name keeps its last value.
 */
#include "kits/shooter/SaveStateRecord.h"

#include <array>
#include <charconv>
#include <cmath>

namespace shooter {

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        // The text "a=b;" becomes "a\=b\;". The backslash is escaped too, or FromText would take
        // it for the start of an escape.
        if (c == '\\' || c == ';' || c == '=') out += '\\';
        out += c;
    }
}

template <class T> std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number in range: "12" parses, while "12x", an empty text or an int
    // that overflows gives null.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

void SaveStateRecord::SetString(std::string_view name, std::string_view value) {
    if (auto it = index_.find(name); it != index_.end()) {
        entries_[it->second].second = value;
        return;
    }
    // The index is taken before the entry is appended, so size() is the position the entry will
    // get. Entries are never removed, which keeps the positions valid.
    index_.emplace(std::string(name), entries_.size());
    entries_.emplace_back(std::string(name), std::string(value));
}

void SaveStateRecord::SetInt(std::string_view name, int value) {
    SetString(name, std::to_string(value));
}

void SaveStateRecord::SetFloat(std::string_view name, float value) {
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // such as "0.1".
    std::array<char, 32> buf{};
    auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    SetString(name, ec == std::errc() ? std::string_view(buf.data(), size_t(ptr - buf.data()))
                                      : std::string_view("0"));
}

void SaveStateRecord::SetBool(std::string_view name, bool value) {
    SetString(name, value ? "1" : "0");
}

const std::string* SaveStateRecord::Find(std::string_view name) const {
    const auto it = index_.find(name);
    // The pointer leads into entries_ and may dangle once another name is added.
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

bool SaveStateRecord::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

int SaveStateRecord::GetInt(std::string_view name, int def) const {
    const std::string* v = Find(name);
    return v ? ParseNumber<int>(*v).value_or(def) : def;
}

float SaveStateRecord::GetFloat(std::string_view name, float def) const {
    const std::string* v = Find(name);
    if (!v) return def;
    const std::optional<float> f = ParseNumber<float>(*v);
    // "inf" and "nan" do parse as floats, so they are turned away here and read as the default.
    return f && std::isfinite(*f) ? *f : def;
}

bool SaveStateRecord::GetBool(std::string_view name, bool def) const {
    const std::string* v = Find(name);
    if (!v || (*v != "0" && *v != "1")) return def;
    return *v == "1";
}

std::string SaveStateRecord::GetString(std::string_view name, std::string_view def) const {
    const std::string* v = Find(name);
    return v ? *v : std::string(def);
}

std::string SaveStateRecord::ToText() const {
    std::string out;
    for (const auto& [n, v] : entries_) {
        AppendEscaped(out, n);
        out += '=';
        AppendEscaped(out, v);
        out += ';';
    }
    return out;
}

std::optional<SaveStateRecord> SaveStateRecord::FromText(std::string_view text) {
    if (text.size() > kMaxTextBytes) return std::nullopt;
    SaveStateRecord record;
    std::string name, value;
    bool inValue = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') {
            // Steps over the backslash and takes the next character literally, so an escaped
            // separator does not end a name or value.
            if (++i == text.size()) return std::nullopt;
            (inValue ? value : name) += text[i];
        } else if (c == '=' && !inValue) {
            inValue = true;
        } else if (c == ';') {
            if (!inValue) return std::nullopt;
            record.SetString(name, value);
            name.clear();
            value.clear();
            inValue = false;
        } else if (c == '=') {
            return std::nullopt; // a second '=' in one entry
        } else {
            (inValue ? value : name) += c;
        }
    }
    // "hp=5" without its final ';' is refused, while an empty text gives an empty record.
    if (inValue || !name.empty()) return std::nullopt; // the last entry is cut off
    return record;
}

} // namespace shooter

#pragma once
// SaveStateRecord: one saver's state as named values, kept as text inside the preference store.
// Values are stored as text and read back typed; a missing or unreadable value reads as the
// given default. Floats round-trip exactly.
//
// Text form: "name=value;name=value;" with '\', ';' and '=' escaped by a backslash.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace shooter {

class SaveStateRecord {
public:
    // ---- Writing (a later value under the same name replaces the earlier one) ----
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value);
    void SetString(std::string_view name, std::string_view value);

    // ---- Reading ----
    bool Has(std::string_view name) const;
    int GetInt(std::string_view name, int def = 0) const;
    float GetFloat(std::string_view name, float def = 0.f) const;
    bool GetBool(std::string_view name, bool def = false) const;
    std::string GetString(std::string_view name, std::string_view def = "") const;
    size_t size() const { return entries_.size(); }

    // ---- Text form ----
    // Texts longer than this are not records: a store damaged or written by someone else must
    // not make a load allocate or work without bound.
    static constexpr size_t kMaxTextBytes = size_t{1} << 20; // 1 MiB
    std::string ToText() const;
    // Null when the text is not a record (a dangling escape, an entry without '=', more than
    // kMaxTextBytes). Reading takes time in proportion to the text.
    static std::optional<SaveStateRecord> FromText(std::string_view text);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const std::string* Find(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> entries_; // in the order first written
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_; // name -> entry
};

} // namespace shooter

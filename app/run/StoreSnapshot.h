#pragma once
// StoreSnapshot: every value of a preference store file, read straight from the file, and a
// store file written from such a list. Recordings carry the store a run started from, and the
// tests compare the stores two runs left behind.
#include <string>
#include <variant>
#include <vector>

namespace fieldops {

struct StoreRow {
    std::string key;
    std::variant<int, float, std::string> value;
    friend bool operator==(const StoreRow&, const StoreRow&) = default;
};

// The rows of the store file at `path`, sorted by key; empty when the file does not exist.
// False, with `error` set, when it exists but cannot be read.
bool ReadStoreFile(const std::string& path, std::vector<StoreRow>& rows, std::string& error);

// Replaces the store file at `path` by one holding exactly `rows`.
bool WriteStoreFile(const std::string& path, const std::vector<StoreRow>& rows, std::string& error);

} // namespace fieldops

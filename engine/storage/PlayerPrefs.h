#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PrefStore;

// The game's access to the preference store: typed values under text keys that outlive scenes
// and runs of the game. Every call forwards to the store bound with Bind() (the engine binds its
// own at start-up); with none bound the calls throw std::logic_error("no preference store").
// Main thread only. See PrefStore for when values reach the disk.
class PlayerPrefs {
public:
    // Reads. A missing key, or one stored with another type, reads as `def`.
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0.f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static bool HasKey(std::string_view key);
    // The bound store's version (PrefStore::version): code that reads a preference every frame
    // keeps what it read with this number and reads again only when the number changes.
    static std::uint64_t version();

    // Writes, visible at once and committed at the end of the frame.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits pending writes now instead of at the end of the frame.
    static void Save();

    // Wiring, for the engine and tests: the store the calls above use (nullptr unbinds). The
    // store must outlive its binding.
    static void Bind(PrefStore* store);
    static PrefStore* bound();
};

} // namespace engine

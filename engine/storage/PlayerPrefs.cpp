/*
 * Forwards each static call to a preference store that Store() looks up anew every time. Nothing
 * is cached here, so a new binding takes effect with the next call.
 */
#include "engine/storage/PlayerPrefs.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/storage/PrefStore.h"
#include "engine/storage/PrefsService.h"

namespace engine {

namespace {

// Not owned: binding another store or null leaves the previous one alive.
PrefStore* gStore = nullptr;

// An explicitly bound store wins; otherwise the current engine's own.
PrefStore& Store() {
    if (gStore) return *gStore;
    if (Engine* e = Engine::TryCurrent()) return e->GetService<PrefsService>().store();
    // Reached only with neither a bound store nor a current engine.
    throw std::logic_error("no preference store");
}

} // namespace

int PlayerPrefs::GetInt(std::string_view key, int def) {
    return Store().GetInt(key, def);
}
float PlayerPrefs::GetFloat(std::string_view key, float def) {
    return Store().GetFloat(key, def);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
    return Store().GetString(key, def);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
std::uint64_t PlayerPrefs::version() {
    return Store().version();
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
void PlayerPrefs::Save() {
    Store().Save();
}

// After binding null, calls fall back to the current engine's store if there is one.
void PlayerPrefs::Bind(PrefStore* store) {
    gStore = store;
}
// Reports the explicit binding only, so it can be null while calls still reach the engine's store.
PrefStore* PlayerPrefs::bound() {
    return gStore;
}

} // namespace engine

/*
 * Keeps the list of registered savers and moves their records to and from PlayerPrefs. SaveSlot
 * captures each saver into a record and stores its text, then the list of keys. LoadSlot copies
 * the stored texts into waiting_, and HandOut takes one out when its saver is there, called either
 * by LoadSlot or later by Register. A new load of an existing slot replaces whatever still waits.
 */
#include "kits/shooter/SaveState.h"

#include <algorithm>
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace shooter {

using engine::PlayerPrefs;

namespace {

// Empty parts are skipped, so "a,,b" gives "a" and "b". For "player,door" the first part ends at
// 6, the second runs from 7 to 11, and start becomes 12, past the end.
std::vector<std::string> SplitKeys(std::string_view list) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        if (end > start) keys.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

} // namespace

SaveState::SaveState(engine::Engine&) {}

SaveState& SaveState::Instance() {
    return engine::Engine::Current().GetService<SaveState>();
}

SaveState* SaveState::Find() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindService<SaveState>() : nullptr;
}

std::string SaveState::SlotKey(int slot) {
    return "savestate_" + std::to_string(slot);
}

std::string SaveState::RecordKey(int slot, std::string_view saverKey) {
    return SlotKey(slot) + "_" + std::string(saverKey);
}

// The comma must stay out of this set, because SaveSlot joins the keys with commas and SplitKeys
// cuts them there.
bool SaveState::IsValidKey(std::string_view key) {
    if (key.empty()) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// ---- Savers --------------------------------------------------------------------------------

void SaveState::Register(Saver& saver) {
    const std::string key = saver.SaverKey();
    if (!IsValidKey(key)) {
        engine::Debug::LogError("SaveState: saver key '" + key + "' is not valid; not registered");
        return;
    }
    // Done before the address comparison: a new saver may occupy the address of a destroyed one,
    // whose stale entry would make it look known.
    Prune();
    const bool known = std::any_of(savers_.begin(), savers_.end(),
                                   [&](const Entry& e) { return e.saver == &saver; });
    if (!known) {
        // Saver is not an engine object itself, so the cast looks for an Object in the same
        // instance. The result is remembered in isObject because an empty owner alone could mean
        // "destroyed" or "never an object".
        auto* object = dynamic_cast<engine::Object*>(&saver);
        savers_.push_back({&saver, engine::Ref<engine::Object>(object), object != nullptr});
    }
    HandOut(saver);
}

void SaveState::Unregister(Saver& saver) {
    std::erase_if(savers_, [&](const Entry& e) { return e.saver == &saver; });
}

size_t SaveState::saverCount() {
    Prune();
    return savers_.size();
}

void SaveState::Prune() {
    // A saver that is not an engine object is never dropped here; it must call Unregister before
    // it is destroyed.
    std::erase_if(savers_, [](const Entry& e) { return e.isObject && !e.owner; });
}

// ---- Slots ---------------------------------------------------------------------------------

bool SaveState::SaveSlot(int slot) {
    Prune();
    std::vector<std::string> keys;
    // Loops over a copy, since a Capture that registers or unregisters a saver would change
    // savers_ during the loop.
    for (const Entry& e : std::vector<Entry>(savers_)) {
        const std::string key = e.saver->SaverKey();
        if (!IsValidKey(key)) continue;
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            engine::Debug::LogWarning("SaveState: two savers share the key '" + key +
                                      "'; the last one is kept");
        else
            keys.push_back(key);
        SaveStateRecord record;
        e.saver->Capture(record);
        PlayerPrefs::SetString(RecordKey(slot, key), record.ToText());
    }
    // Records of savers the slot held before and no longer has would come back on a load.
    for (const std::string& old : SplitKeys(PlayerPrefs::GetString(SlotKey(slot))))
        if (std::find(keys.begin(), keys.end(), old) == keys.end() && IsValidKey(old))
            PlayerPrefs::DeleteKey(RecordKey(slot, old));
    std::string list;
    for (const std::string& key : keys)
        list += (list.empty() ? "" : ",") + key;
    // Written last: the old list had to be read above to find the records to delete.
    PlayerPrefs::SetString(SlotKey(slot), list);
    return true;
}

bool SaveState::HasSavedGameInSlot(int slot) const {
    return PlayerPrefs::HasKey(SlotKey(slot));
}

bool SaveState::LoadSlot(int slot) {
    if (!HasSavedGameInSlot(slot)) return false;
    // Cleared only once the slot is known to hold a save, so a failed load leaves an earlier one
    // waiting.
    waiting_.clear();
    for (const std::string& key : SplitKeys(PlayerPrefs::GetString(SlotKey(slot)))) {
        if (!IsValidKey(key) || !PlayerPrefs::HasKey(RecordKey(slot, key))) continue;
        waiting_.emplace_back(key, PlayerPrefs::GetString(RecordKey(slot, key)));
    }
    waitingSlot_ = slot;
    switchesSinceLoad_ = 0;
    Prune();
    for (const Entry& e : std::vector<Entry>(savers_))
        if (!e.isObject || e.owner) HandOut(*e.saver);
    return true;
}

void SaveState::HandOut(Saver& saver) {
    if (waiting_.empty()) return;
    const std::string key = saver.SaverKey();
    auto it = std::find_if(waiting_.begin(), waiting_.end(),
                           [&](const auto& w) { return w.first == key; });
    if (it == waiting_.end()) return;
    // Text and entry are taken out before Restore runs, as Restore may lead back here and change
    // waiting_. An unreadable record is used up as well.
    const std::string text = std::move(it->second);
    waiting_.erase(it);
    const std::optional<SaveStateRecord> record = SaveStateRecord::FromText(text);
    if (!record) {
        engine::Debug::LogError("SaveState: the record of '" + key + "' in slot " +
                                std::to_string(waitingSlot_) + " is unreadable; not restored");
        return;
    }
    const auto* component = dynamic_cast<const engine::Component*>(&saver);
    engine::Engine::Current().Guarded(component, "Restore", [&] { saver.Restore(*record); });
}

void SaveState::OnSceneUnloading(engine::Scene&) {
    if (waiting_.empty()) return;
    // The first unload after a load leaves the count at 1 and the records waiting for the next
    // scene; the second makes it 2 and drops them.
    if (++switchesSinceLoad_ > 1) waiting_.clear();
}

} // namespace shooter

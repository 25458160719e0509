#pragma once
// SaveState: the save-state service. Components that keep state across a saved game implement
// Saver and register while enabled; SaveSlot(n) stores every registered saver's record under
// slot n, LoadSlot(n) hands the records back. The records live in the preference store (keys
// "savestate_<n>" for the slot's list of savers and "savestate_<n>_<saverKey>" for each record),
// so they are exactly as durable as the store.
//
// A load may be asked for before the savers exist: the loading screen loads the slot, then lets
// the saved scene activate. Records not handed out at once wait for a saver with their key to
// register, in the current scene or the next one to activate; each waiting record is handed out
// once, and whatever is left is dropped at the second scene switch after the load.
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "kits/shooter/SaveStateRecord.h"

namespace shooter {

// What a component implements to be saved with the game.
class Saver {
public:
    virtual ~Saver() = default;
    // Names the record within a slot: letters, digits, '_', '-' and '.', unique in a scene.
    virtual std::string SaverKey() const = 0;
    virtual void Capture(SaveStateRecord& record) = 0;
    virtual void Restore(const SaveStateRecord& record) = 0;
};

class SaveState : public engine::EngineService {
public:
    explicit SaveState(engine::Engine& engine);
    // The service of the current engine (created on first use).
    static SaveState& Instance();
    // The service of the current engine if it exists already, else null.
    static SaveState* Find();

    // ---- Savers (components register in OnEnable and leave in OnDisable) ----
    // A saver with an invalid key is refused with an error line. Registering while a load waits
    // for this saver's key restores it at once.
    void Register(Saver& saver);
    void Unregister(Saver& saver);
    size_t saverCount();

    // ---- Slots ----
    // Records every registered saver under `slot`, replacing what the slot held.
    bool SaveSlot(int slot);
    bool HasSavedGameInSlot(int slot) const;
    // Restores the registered savers from `slot` (later ones as they register, see above).
    // False, and nothing happens, when the slot holds no save.
    bool LoadSlot(int slot);
    bool isLoadWaiting() const { return !waiting_.empty(); }

    // ---- Storage keys ----
    static std::string SlotKey(int slot);
    static std::string RecordKey(int slot, std::string_view saverKey);
    static bool IsValidKey(std::string_view key);

    void OnSceneUnloading(engine::Scene& scene) override;

private:
    struct Entry {
        Saver* saver;
        engine::Ref<engine::Object> owner; // the saver as an engine object; dead ones are dropped
        bool isObject;
    };
    void Prune();
    void HandOut(Saver& saver);

    std::vector<Entry> savers_;
    std::vector<std::pair<std::string, std::string>> waiting_; // saver key, record text
    int waitingSlot_ = 0;
    int switchesSinceLoad_ = 0;
};

} // namespace shooter

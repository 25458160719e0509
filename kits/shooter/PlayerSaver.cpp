/*
 * Copies the player's state into a SaveStateRecord on a save and writes it back on a load.
 * Registering in OnEnable can call Restore at once, before Start has run, so Restore either
 * applies the record or parks it in waiting_ for Start to apply. Capture and Apply are two halves
 * of one format: a field renamed in one must be renamed in the other. Apply passes the live value
 * as the default for the player's own fields, so a record that lacks one leaves it as it is.
 */
#include "kits/shooter/PlayerSaver.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Visitor.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerCamera.h"
#include "kits/shooter/Walker.h"

namespace shooter {

using engine::Vector3;

namespace {
// Builds names such as "weapon0.ammunition". The index is the weapon's place in the saved list,
// which need not be its slot in the inventory at load time.
std::string WeaponField(size_t i, const char* field) {
    return "weapon" + std::to_string(i) + "." + field;
}
} // namespace

void PlayerSaver::Reflect(engine::Visitor& v) {
    v.Field("saverKey", saverKey);
    v.Field("player", player);
}

void PlayerSaver::Awake() {
    if (!player) player = GetComponent<Player>();
}

void PlayerSaver::OnEnable() {
    SaveState::Instance().Register(*this);
}

void PlayerSaver::OnDisable() {
    // Uses Find rather than Instance, which would create the service just to leave it.
    if (SaveState* service = SaveState::Find()) service->Unregister(*this);
}

void PlayerSaver::Start() {
    ready_ = true;
    if (waiting_) {
        // The record is moved out and waiting_ emptied before Apply runs, so a parked record is
        // used once.
        const SaveStateRecord record = std::move(*waiting_);
        waiting_.reset();
        Apply(record);
    }
}

void PlayerSaver::Capture(SaveStateRecord& r) {
    const Player* p = player.get();
    if (!p) return;
    r.SetFloat("hitPoints", p->hitPoints);
    r.SetFloat("maxHitPoints", p->maxHitPoints);
    r.SetFloat("hungerPoints", p->hungerPoints);
    r.SetFloat("thirstPoints", p->thirstPoints);
    r.SetBool("invulnerable", p->invulnerable);
    if (const Inventory* inv = p->inventory.get()) {
        // Each weapon below adds nine entries, so two weapons add 18; Apply relies on this when it
        // checks the count against the record's size.
        r.SetInt("weapons", int(inv->weapons.size()));
        for (size_t i = 0; i < inv->weapons.size(); ++i) {
            const Weapon& w = inv->weapons[i];
            r.SetString(WeaponField(i, "name"), w.name);
            r.SetBool(WeaponField(i, "owned"), w.owned);
            r.SetInt(WeaponField(i, "ammunition"), w.ammunition);
            r.SetInt(WeaponField(i, "magazine"), w.bulletsInMagazine);
            // How it shoots, so that a weapon picked up during play that the loaded scene does
            // not list comes back as it was.
            r.SetInt(WeaponField(i, "magazineSize"), w.magazineSize);
            r.SetFloat(WeaponField(i, "damage"), w.damage);
            r.SetFloat(WeaponField(i, "range"), w.range);
            r.SetFloat(WeaponField(i, "fireInterval"), w.fireInterval);
            r.SetFloat(WeaponField(i, "reloadTime"), w.reloadTime);
        }
        r.SetInt("currentWeapon", inv->currentSlot);
        // The slot number alone would select the wrong weapon if the list is ordered differently
        // at load time, so the name goes with it.
        if (const Weapon* w = inv->currentWeapon()) r.SetString("currentWeaponName", w->name);
    }
    if (const PlayerCamera* cam = p->playerCamera.get()) {
        r.SetFloat("lookX", cam->lookAngleX);
        r.SetFloat("lookY", cam->lookAngleY);
    }
    const Vector3 pos = p->transform().position();
    const engine::Quaternion rot = p->transform().rotation();
    r.SetFloat("posX", pos.x);
    r.SetFloat("posY", pos.y);
    r.SetFloat("posZ", pos.z);
    r.SetFloat("rotX", rot.x);
    r.SetFloat("rotY", rot.y);
    r.SetFloat("rotZ", rot.z);
    r.SetFloat("rotW", rot.w);
}

void PlayerSaver::Restore(const SaveStateRecord& record) {
    // A second record arriving before Start replaces the parked one; only the latest is applied.
    if (ready_)
        Apply(record);
    else
        waiting_ = record;
}

namespace {
// A saved weapon the scene's inventory does not list (picked up during play): added with the
// way it shot when it was saved, if it was owned; -1 when it is not added (not owned, or a record
// that does not say how it shot).
int AddSavedWeapon(Inventory& inv, const SaveStateRecord& r, size_t i, const std::string& name) {
    // Capture writes the five shooting fields together, so the presence of magazineSize stands for
    // all of them.
    if (name.empty() || !r.GetBool(WeaponField(i, "owned"), false) ||
        !r.Has(WeaponField(i, "magazineSize")))
        return -1;
    // A shooting field that is missing or unreadable keeps the default of a new Weapon. Ownership
    // and ammunition are not set here: Apply fills them in through the returned slot.
    Weapon w;
    w.name = name;
    w.magazineSize = r.GetInt(WeaponField(i, "magazineSize"), w.magazineSize);
    w.damage = r.GetFloat(WeaponField(i, "damage"), w.damage);
    w.range = r.GetFloat(WeaponField(i, "range"), w.range);
    w.fireInterval = r.GetFloat(WeaponField(i, "fireInterval"), w.fireInterval);
    w.reloadTime = r.GetFloat(WeaponField(i, "reloadTime"), w.reloadTime);
    inv.weapons.push_back(w);
    return int(inv.weapons.size()) - 1;
}
} // namespace

void PlayerSaver::Apply(const SaveStateRecord& r) {
    Player* p = player.get();
    if (!p) return;
    // Each saved weapon takes entries of its own, so a count above the record's size comes from
    // a damaged or foreign record: it is refused whole, and the player keeps the scene's state.
    const int count = r.GetInt("weapons", 0);
    // A record of 40 entries claiming 50 weapons is refused before anything on the player changes.
    // A count of 0 passes, and the rest of the record is still applied.
    if (count < 0 || size_t(count) > r.size()) {
        engine::Debug::LogError("PlayerSaver: the saved record of '" + saverKey +
                                "' is unreadable (it claims " + std::to_string(count) +
                                " weapons); not restored");
        return;
    }
    // Set first, so that Revive runs with the saved maximum already in place.
    p->maxHitPoints = r.GetFloat("maxHitPoints", p->maxHitPoints);
    p->Revive(r.GetFloat("hitPoints", p->hitPoints));
    p->hungerPoints = r.GetFloat("hungerPoints", p->hungerPoints);
    p->thirstPoints = r.GetFloat("thirstPoints", p->thirstPoints);
    p->invulnerable = r.GetBool("invulnerable", p->invulnerable);

    if (Inventory* inv = p->inventory.get()) {
        // Weapons are matched by name: the scene's list may have changed since the save.
        for (int i = 0; i < count; ++i) {
            const std::string name = r.GetString(WeaponField(size_t(i), "name"));
            int slot = i;
            // The same index is tried first, which also keeps two weapons of one name apart while
            // the list is unchanged. If record entry 1 is "ak47" and slot 1 holds something else,
            // the slot comes from FindWeapon. The size test must come before the indexing.
            if (size_t(i) >= inv->weapons.size() || inv->weapons[size_t(i)].name != name)
                slot = inv->FindWeapon(name);
            if (slot < 0) slot = AddSavedWeapon(*inv, r, size_t(i), name);
            if (slot < 0) continue;
            // Taken only after AddSavedWeapon, whose push_back may move the list's storage and
            // leave an earlier reference dangling.
            Weapon& w = inv->weapons[size_t(slot)];
            // Reads use the record's index i while writes go to slot; the two differ once the list
            // has changed.
            w.owned = r.GetBool(WeaponField(size_t(i), "owned"), w.owned);
            w.ammunition = r.GetInt(WeaponField(size_t(i), "ammunition"), w.ammunition);
            w.bulletsInMagazine = r.GetInt(WeaponField(size_t(i), "magazine"), w.bulletsInMagazine);
        }
        int current = r.GetInt("currentWeapon", inv->currentSlot);
        if (const std::string name = r.GetString("currentWeaponName"); !name.empty()) {
            // The saved index wins while it still holds the saved name. Otherwise the name
            // decides: saved index 2 with "ak47" now in slot 4 gives 4. If the name is not found,
            // the saved index stays.
            const bool same = current >= 0 && size_t(current) < inv->weapons.size() &&
                              inv->weapons[size_t(current)].name == name;
            if (const int byName = inv->FindWeapon(name); !same && byName >= 0) current = byName;
        }
        inv->SetSlotImmediate(current);
    }

    engine::Transform& t = p->transform();
    const Vector3 pos{r.GetFloat("posX", t.position().x), r.GetFloat("posY", t.position().y),
                      r.GetFloat("posZ", t.position().z)};
    const engine::Quaternion now = t.rotation();
    engine::Quaternion rot(r.GetFloat("rotW", now.w), r.GetFloat("rotX", now.x),
                           r.GetFloat("rotY", now.y), r.GetFloat("rotZ", now.z));
    // A quaternion of almost no length cannot be normalized to a rotation. With all four parts 0
    // the dot product is 0, so the current rotation is kept; the limit 1e-6 is on the squared
    // length, that is a length of 0.001.
    rot = engine::Dot(rot, rot) > 1e-6f ? engine::Normalize(rot) : now;
    t.SetPositionAndRotation(pos, rot);
    if (PlayerCamera* cam = p->playerCamera.get())
        cam->SetLookAngles(r.GetFloat("lookX", cam->lookAngleX),
                           r.GetFloat("lookY", cam->lookAngleY));
    // Otherwise a fall in progress before the load would carry on at the restored position.
    if (Walker* w = p->walker.get()) w->ResetMotion();
    engine::Physics::SyncTransforms();
}

} // namespace shooter

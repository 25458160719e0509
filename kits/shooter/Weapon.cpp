/*
 * Lists a weapon's fields for the visitor and moves bullets between reserve and magazine.
 */
#include "kits/shooter/Weapon.h"

#include <algorithm>
#include "engine/reflect/Visitor.h"

namespace shooter {

void Weapon::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("magazineSize", magazineSize);
    v.Field("bulletsInMagazine", bulletsInMagazine);
    v.Field("ammunition", ammunition);
    v.Field("damage", damage);
    v.Field("range", range);
    v.Field("fireInterval", fireInterval);
    v.Field("reloadTime", reloadTime);
    v.Field("picture", picture);
    v.Field("owned", owned);
}

bool Weapon::CanReload() const {
    return bulletsInMagazine < magazineSize && ammunition > 0;
}

int Weapon::Reload() {
    if (!CanReload()) return 0;
    // With size 30, 12 loaded and 10 in reserve, min(18, 10) moves 10, leaving 22 and 0. A
    // negative magazine counts as empty.
    const int moved = std::min(magazineSize - std::max(bulletsInMagazine, 0), ammunition);
    bulletsInMagazine = std::max(bulletsInMagazine, 0) + moved;
    ammunition -= moved;
    return moved;
}

void Weapon::AddAmmunition(const Weapon& from) {
    // Negative counts add nothing, and the pickup itself is left unchanged.
    ammunition += std::max(from.bulletsInMagazine, 0) + std::max(from.ammunition, 0);
}

} // namespace shooter

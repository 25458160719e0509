/*
 * Turns a gun into its exact stored spelling; a value such as 9 matches no case, leaves the switch
 * and comes back as "9".
 */
#include "game/frontend/GunName.h"

std::string GunNameText(GunName gun) {
    switch (gun) {
    case GunName::none:
        return "none";
    case GunName::m1911:
        return "m1911";
    case GunName::ak47:
        return "ak47";
    case GunName::m4:
        return "m4";
    case GunName::mp5:
        return "mp5";
    case GunName::shotgun:
        return "shotgun";
    case GunName::sniper:
        return "sniper";
    }
    return std::to_string(int32_t(gun));
}

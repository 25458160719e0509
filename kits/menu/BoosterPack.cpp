/*
 * Hands each field of the pack to a visitor under its own name, the watched-video count along with
 * the configured amounts.
 */
#include "kits/menu/BoosterPack.h"

#include "engine/reflect/Visitor.h"

namespace menukit {

void BoosterPack::Reflect(engine::Visitor& v) {
    v.Field("gunType", gunType);
    v.Field("gunImage", gunImage);
    v.Field("RiffleAmmo", RiffleAmmo);
    v.Field("PistolAmmo", PistolAmmo);
    v.Field("HealthAmount", HealthAmount);
    v.Field("videoToWatch", videoToWatch);
    v.Field("sku", sku);
    v.Field("videoWatched", videoWatched);
}

} // namespace menukit

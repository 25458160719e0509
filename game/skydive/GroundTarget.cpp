/*
 * Exposes the cover point's reference to reflection under the key "target".
 */
#include "game/skydive/GroundTarget.h"

#include "engine/reflect/Visitor.h"

namespace SkyDiver {

void GroundTarget::Reflect(engine::Visitor& v) {
    v.Field("target", target);
}

} // namespace SkyDiver

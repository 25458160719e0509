#include "kits/effects/VisionEffectComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/effects/NightVisionEffect.h"
#include "kits/effects/ThermalVisionEffect.h"

namespace visionfx {

void RegisterVisionEffectComponents(engine::Registry& registry) {
    registry.Add<NightVisionEffect>("NightVisionEffect");
    registry.Add<ThermalVisionEffect>("ThermalVisionEffect");
}

} // namespace visionfx

#pragma once
// Registers the booster store's and the more-missions feed's component types (and the methods
// their buttons call) with a reflection registry, together with the booster grant that the
// mission's player carries. Call once at start-up, before scenes or prefabs using them load.
namespace engine {
class Registry;
}

void RegisterStoreAndFeedComponents(engine::Registry& registry);

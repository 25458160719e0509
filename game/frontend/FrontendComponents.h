#pragma once
// Registers the front end's components (main menu, level select, gun and skin selection) and
// the operations the menu scene's controls call.
namespace engine {
class Registry;
}

void RegisterFrontendComponents(engine::Registry& registry);

/*
 * Waking calls a static method, so no graphics panel has to exist in the scene.
 */
#include "kits/menu/GraphicsSettingsLoader.h"

#include "kits/menu/GraphicsMenuController.h"

namespace menukit {

void GraphicsSettingsLoader::Reflect(engine::Visitor&) {}

void GraphicsSettingsLoader::Awake() {
    GraphicsMenuController::ApplyStoredSettings();
}

} // namespace menukit

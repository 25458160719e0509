/*
 * Searches by interface type on each call and caches nothing, so callers must handle null.
 */
#include "kits/menu/InGameMenus.h"

#include "engine/core/GameObject.h"

namespace menukit {

InGameMenus* InGameMenus::Find() {
    return engine::FindObjectOfType<InGameMenus>();
}

} // namespace menukit

#pragma once
// Booster: one pack of the booster store, as configured in the menu scene (extra health, rifle
// and pistol ammunition, the rewarded videos that unlock it, its identifier `sku`). The record is
// the menu kit's, so that the configuration store can hold the active pack across scene loads.
#include "kits/menu/BoosterPack.h"

using Booster = menukit::BoosterPack;

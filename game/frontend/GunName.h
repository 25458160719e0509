#pragma once
// GunName: the guns of the gun selection. The value names are used verbatim in stored keys
// ("cs_ak47") and in the panel's gun label.
#include <cstdint>
#include <string>

enum class GunName : int32_t {
    none = 0,
    m1911 = 1,
    ak47 = 2,
    m4 = 3,
    mp5 = 4,
    shotgun = 5,
    sniper = 6
};

// The value name ("ak47"); a number outside the list is written in decimal.
std::string GunNameText(GunName gun);

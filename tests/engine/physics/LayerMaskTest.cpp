/*
 * Checks the table that maps layer numbers 0 to 31 to names, and the bit masks built from those
 * names. Lookups tolerate bad input, giving -1 or an empty name, while naming a layer outside the
 * range throws. The names are static state shared by the tests, so a test that changes them has to
 * reset them.
 */
#include "engine/physics/LayerMask.h"

#include <stdexcept>
#include <gtest/gtest.h>

using engine::LayerMask;

TEST(LayerMask, DefaultNamesAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1); // unnamed layers are not found by ""
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::GetMask("Default", "Water"), (1 << 0) | (1 << 4));
    // An unknown name adds no bit instead of spoiling the mask.
    EXPECT_EQ(LayerMask::GetMask("Water", "Nope"), 1 << 4);
    EXPECT_EQ(LayerMask::GetMask(), 0);
}

TEST(LayerMask, GameNamesItsLayers) {
    LayerMask::SetLayerName(13, "Enemy");
    LayerMask::SetLayerName(31, "Top");
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 13);
    // Unsigned shifts, because bit 31 is the sign bit of an int.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Top"), int((1u << 13) | (1u << 31)));
    EXPECT_THROW(LayerMask::SetLayerName(32, "X"), std::out_of_range);
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    const LayerMask mask = LayerMask::GetMask("UI");
    EXPECT_EQ(int(mask), 1 << 5); // converts like the int it wraps
}

#pragma once
// QualitySettings: the graphics quality switches of the current engine (options menus set them,
// backends read them). Values are kept as given within their ranges, as the usual engines do.
#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

class QualitySettings {
public:
    // ---- Quality levels ----
    // Names of the levels, lowest first: "Very Low", "Low", "Medium", "High", "Very High",
    // "Ultra". The level starts at "High" (3).
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    // Clamped to the list of names.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static void IncreaseLevel();
    static void DecreaseLevel();

    // ---- Individual switches ----
    // Texture resolution reduction: 0 full size, 1 half, 2 quarter, 3 eighth (clamped 0..3).
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int limit);
    // Multisample count (0, 2, 4 or 8 in practice; negative values become 0).
    static int antiAliasing();
    static void SetAntiAliasing(int samples);
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality quality);
    // Vertical blanks to wait per frame: 0 off, 1..4 (clamped).
    static int vSyncCount();
    static void SetVSyncCount(int count);
};

} // namespace engine

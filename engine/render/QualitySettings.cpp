/*
 * Reads and writes the quality values held by the current RenderWorld, so they belong to the
 * engine that is current at the call. Nothing here notifies a backend; it has to read the values
 * itself.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include "engine/render/RenderWorld.h"

namespace engine {

namespace {
RenderWorld::Quality& Q() {
    return RenderWorld::Current().quality;
}
} // namespace

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames{"Very Low", "Low",       "Medium",
                                                 "High",     "Very High", "Ultra"};
    return kNames;
}

int QualitySettings::GetQualityLevel() {
    return Q().level;
}

void QualitySettings::SetQualityLevel(int index, bool) {
    // With six names the top index is 5, so 9 becomes 5 and -1 becomes 0.
    Q().level = std::clamp(index, 0, int(names().size()) - 1);
}

// Stepping past either end is absorbed by the clamp in SetQualityLevel: from 5, the request for 6
// ends at 5 again.
void QualitySettings::IncreaseLevel() {
    SetQualityLevel(GetQualityLevel() + 1);
}
void QualitySettings::DecreaseLevel() {
    SetQualityLevel(GetQualityLevel() - 1);
}

int QualitySettings::masterTextureLimit() {
    return Q().masterTextureLimit;
}
void QualitySettings::SetMasterTextureLimit(int limit) {
    Q().masterTextureLimit = std::clamp(limit, 0, 3);
}

int QualitySettings::antiAliasing() {
    return Q().antiAliasing;
}
void QualitySettings::SetAntiAliasing(int samples) {
    Q().antiAliasing = std::max(samples, 0);
}

ShadowQuality QualitySettings::shadows() {
    return Q().shadows;
}
void QualitySettings::SetShadows(ShadowQuality quality) {
    Q().shadows = quality;
}

int QualitySettings::vSyncCount() {
    return Q().vSyncCount;
}
void QualitySettings::SetVSyncCount(int count) {
    Q().vSyncCount = std::clamp(count, 0, 4);
}

} // namespace engine

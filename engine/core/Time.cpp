/*
 * Gives access to the clocks and time settings of whichever engine is current, fetching its shared
 * state through T() on each call. Nothing is kept here, so switching engines switches every value,
 * and a new scale or step is what the next read returns.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <stdexcept>
#include "engine/core/Engine.h"

namespace engine {

static Engine::TimeState& T() {
    return Engine::Current().time();
}

float Time::deltaTime() {
    auto& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::time() {
    auto& t = T();
    return float(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return float(T().unscaledTime);
}
float Time::fixedTime() {
    return float(T().fixedTime);
}
float Time::timeSinceLevelLoad() {
    auto& t = T();
    // Subtracts before converting, so float rounding falls on the short span since the load.
    return float(t.time - t.levelLoadTime);
}
float Time::realtimeSinceStartup() {
    return float(T().realtime);
}
int Time::frameCount() {
    return T().frameCount;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.f)) scale = 0.f; // negative and NaN stop time rather than run it backwards
    T().timeScale = scale;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN is refused too; throwing first leaves the old
    // step in place.
    if (!(seconds >= 0.0001f))
        throw std::invalid_argument("fixedDeltaTime must be at least 0.0001");
    T().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}

} // namespace engine

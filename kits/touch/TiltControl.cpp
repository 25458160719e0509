/*
 * Each poll converts the accelerometer reading to roll and pitch, subtracts the neutral angles and
 * maps each difference to a deflection. No finger is involved, so the output follows the device
 * for as long as the control is enabled.
 */
#include "kits/touch/TiltControl.h"

#include <algorithm>
#include <cmath>
#include "engine/input/Input.h"
#include "engine/reflect/Visitor.h"

namespace touchkit {

void TiltControl::Reflect(engine::Visitor& v) {
    AxisControl::Reflect(v);
    v.Field("fullTiltAngle", fullTiltAngle);
    v.Field("sensitivity", sensitivity);
    v.Field("deadZoneAngle", deadZoneAngle);
    v.Field("invertVertical", invertVertical);
    v.Field("neutralAngles", neutralAngles);
    v.Field("calibrateOnEnable", calibrateOnEnable);
}

engine::Vector2 TiltControl::AnglesOf(const engine::Vector3& a) {
    // Each angle against the plane of the other two axes, so that neither flips over when the
    // device is held upright rather than flat.
    const float roll = std::atan2(a.x, std::sqrt(a.y * a.y + a.z * a.z));
    // The square root is never negative, so both angles stay within -90..90 degrees. A reading of
    // (0.5, 0, -0.866) gives roll 30 and pitch 0.
    const float pitch = std::atan2(a.y, std::sqrt(a.x * a.x + a.z * a.z));
    return engine::Vector2{roll, pitch} * engine::kRad2Deg;
}

void TiltControl::Calibrate() {
    neutralAngles = AnglesOf(engine::Input::acceleration());
}

void TiltControl::OnEnable() {
    // Calibrated before the base class registers the control, so the first poll already measures
    // from the new neutral.
    if (calibrateOnEnable) Calibrate();
    AxisControl::OnEnable();
}

float TiltControl::Deflection(float degrees) const {
    const float dead = std::max(deadZoneAngle, 0.f);
    const float span = fullTiltAngle - dead;
    // A span of zero or less, where the dead zone swallows the full angle, reads 0 instead of
    // dividing by it.
    if (std::abs(degrees) <= dead || span <= 0.f) return 0.f;
    // With the defaults, 16 degrees gives (16 - 2) / 28 = 0.5; sensitivity 2 would make that 1,
    // and the clamp stops anything higher.
    const float amount = (std::abs(degrees) - dead) / span * sensitivity;
    return std::copysign(engine::Clamp01(amount), degrees);
}

void TiltControl::Poll(VirtualInputService&) {
    angles_ = AnglesOf(engine::Input::acceleration());
    const engine::Vector2 fromNeutral = angles_ - neutralAngles;
    float vertical = Deflection(fromNeutral.y);
    if (invertVertical) vertical = -vertical;
    SetValue({Deflection(fromNeutral.x), vertical});
}

} // namespace touchkit

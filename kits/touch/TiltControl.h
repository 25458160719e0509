#pragma once
// TiltControl: steering by tilting the device. The accelerometer (engine::Input::acceleration,
// in g, in screen axes: x to the right edge, y to the top edge, z out of the screen) gives two
// angles: the roll (right edge down is positive) and the pitch (top edge down is positive).
// Their difference from the calibrated neutral attitude, as a fraction of `fullTiltAngle`, is
// the deflection of the horizontal and vertical axes: tilting right by fullTiltAngle reads +1.
//
// Neutral: (0, 0) is the device lying flat. Calibrate() takes the current attitude as neutral
// (the way the player holds the phone); `calibrateOnEnable` does that each time the control is
// switched on.
#include "kits/touch/AxisControl.h"

namespace touchkit {

class TiltControl : public AxisControl {
public:
    // ---- Settings ----
    float fullTiltAngle = 30.f;         // degrees from neutral that read as full deflection
    float sensitivity = 1.f;            // multiplies the deflection (player setting)
    float deadZoneAngle = 2.f;          // degrees around neutral that read as 0
    bool invertVertical = false;        // top edge towards the player reads positive
    engine::Vector2 neutralAngles{0.f}; // roll and pitch of the neutral attitude, degrees
    bool calibrateOnEnable = false;

    // ---- Calibration ----
    // Takes the device's current attitude as the neutral one.
    void Calibrate();

    // ---- State ----
    // Roll and pitch of an acceleration (a resting device measures gravity), in degrees.
    static engine::Vector2 AnglesOf(const engine::Vector3& acceleration);
    // The attitude read at the last poll.
    engine::Vector2 tiltAngles() const { return angles_; }

    void Reflect(engine::Visitor& v) override;

protected:
    void OnEnable() override;
    void Poll(VirtualInputService& input) override;

private:
    float Deflection(float degreesFromNeutral) const;

    engine::Vector2 angles_{0.f};
};

} // namespace touchkit

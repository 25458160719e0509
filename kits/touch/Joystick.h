#pragma once
// Joystick: an on-screen stick. A finger that goes down on the stick grabs it; dragging moves
// the stick up to `movementRange` pixels from its centre, and the offset, as a fraction of the
// range, is the deflection of the two axes. Lifting the finger recentres the stick (0, 0).
//
// Where the stick sits: with a RectTransform on the object, the centre of that rectangle (a
// screen-space canvas's world space is screen pixels) and a touch grabs it inside the
// rectangle; without one, `center` in screen pixels and a touch grabs it within
// `movementRange` of the centre.
//
// Dead zone: offsets shorter than `deadZone` (a fraction of the range) read as 0, and the rest
// of the range is stretched so that the edge still reads 1, without a jump at the dead zone.
#include <cstdint>
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "kits/touch/AxisControl.h"

namespace touchkit {

enum class AxisOption : int32_t { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

class Joystick : public AxisControl {
public:
    // ---- Settings ----
    float movementRange = 100.f;             // pixels from the centre to full deflection
    float deadZone = 0.1f;                   // fraction of the range that reads as 0
    AxisOption axesToUse = AxisOption::Both; // which axes the stick moves
    engine::Vector2 center{160.f, 160.f};    // screen pixels, without a RectTransform
    engine::Ref<engine::Transform> handle;   // optional knob, moved to the stick's offset

    // ---- State ----
    // The stick's offset from its centre in pixels (within movementRange).
    engine::Vector2 handleOffset() const { return offset_; }
    // The centre in screen pixels, as the stick uses it this frame.
    engine::Vector2 screenCenter() const;

    void Reflect(engine::Visitor& v) override;

protected:
    void Poll(VirtualInputService& input) override;
    void OnReleased() override;

private:
    bool Grabs(engine::Vector2 screenPoint) const;
    void MoveTo(engine::Vector2 screenPoint);

    engine::Vector2 offset_{0.f};
};

} // namespace touchkit

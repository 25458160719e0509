#pragma once
// CharacterMotor: the slide-and-step logic behind CharacterController::Move, written against a
// small sweep interface so that it can be exercised on plain geometry. Engine-internal.
//
// One move: get out of anything the capsule overlaps, rise by the step offset (when walking on
// ground), slide horizontally along what blocks the way (walkable slopes are climbed, steeper
// surfaces act as walls), then come down again by the step offset plus the downward motion,
// landing on what is below.
#include "engine/math/Math.h"

namespace engine {

class CharacterMotor {
public:
    struct Hit {
        bool hit = false;
        float distance = 0.f;          // travelled before touching
        Vector3 normal{0.f, 1.f, 0.f}; // of the contact (rounded over edges)
        Vector3 point{0.f, 0.f, 0.f};  // of the contact
        // For downward sweeps: the normal of the surface just beyond the contact point, zero
        // when unknown. Standing on the edge of a step touches the edge at a slant, but what is
        // underfoot is the step's flat top.
        Vector3 ground{0.f, 0.f, 0.f};
    };
    // The world as the motor sees it; positions are capsule centres.
    class Space {
    public:
        virtual ~Space() = default;
        // The first surface met when moving `distance` along the unit `direction` whose normal
        // opposes the motion.
        virtual Hit Sweep(const Vector3& from, const Vector3& direction, float distance) = 0;
        // A nearby position where the capsule overlaps nothing solid.
        virtual Vector3 Depenetrate(const Vector3& position) = 0;
    };
    struct Settings {
        float slopeLimit = 45.f; // degrees; steeper surfaces are walls
        float stepOffset = 0.3f;
        float gap = 0.01f;      // distance kept from surfaces
        float halfHeight = 1.f; // from the capsule's centre to its lowest point
    };
    enum Flags : int { kSides = 1, kAbove = 2, kBelow = 4 };
    struct Result {
        Vector3 position{0.f, 0.f, 0.f};
        int flags = 0;
    };

    static Result Move(Space& space, const Settings& settings, const Vector3& position,
                       const Vector3& motion, bool wasGrounded);
};

} // namespace engine

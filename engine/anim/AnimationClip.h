#pragma once
// AnimationClip: keyframed local transform curves for legacy Animation playback (a security
// camera's sweep, a target falling over). Each curve drives one property of one object below the
// animated object; values between keys are interpolated linearly, Euler angles component-wise.
//
// Built from code, or read from JSON with FromJson; RegisterLoader makes
// Resources::Load<AnimationClip>("CameraSweep") read <contentRoot>/anim/CameraSweep.json:
//   { "wrapMode": "loop",
//     "curves": [ {"path": "", "property": "euler",
//                  "keys": [ {"time": 0, "value": [0, -45, 0]}, {"time": 2, "value": [0, 45, 0]} ]}
//                  ] }
// Properties: position, euler, scale. Wrap modes: default, once, loop, pingPong, clampForever.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct Keyframe3 {
    float time = 0.f;
    Vector3 value{0.f};
};

struct TransformCurve {
    std::string path; // below the animated object ("" = the object itself)
    AnimatedProperty property = AnimatedProperty::LocalEulerAngles;
    std::vector<Keyframe3> keys; // sorted by time

    // Holds the first / last value outside the keys; zero without keys.
    Vector3 Evaluate(float time) const;
};

class AnimationClip : public Object {
public:
    WrapMode wrapMode = WrapMode::Default;
    std::vector<TransformCurve> curves;

    // Adds a curve (keys are sorted by time).
    TransformCurve& AddCurve(std::string path, AnimatedProperty property,
                             std::vector<Keyframe3> keys);
    // Time of the last key of any curve.
    float length() const;

    // Reads the JSON form above; throws std::runtime_error naming `source` and the faulty item.
    static std::unique_ptr<AnimationClip> FromJson(std::string_view json, std::string_view source);
    // Registers the file loader with the current engine's Resources.
    static void RegisterLoader();
};

} // namespace engine

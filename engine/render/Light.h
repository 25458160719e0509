#pragma once
// Light: a light source for the renderers (the null backend only counts them).
#include <cstdint>
#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.f;
    float range = 10.f;     // point and spot lights, world units
    float spotAngle = 30.f; // degrees
    LightShadows shadows = LightShadows::None;
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    void Reflect(Visitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine

#pragma once
// RenderSettings: the scene-wide lighting and fog of the current engine.
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    struct State {
        Color ambientLight{0.212f, 0.227f, 0.259f, 1.f};
        float ambientIntensity = 1.f;
        bool fog = false;
        Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
        FogMode fogMode = FogMode::ExponentialSquared;
        float fogDensity = 0.01f;
        float fogStartDistance = 0.f;
        float fogEndDistance = 300.f;
        Ref<Material> skybox;
    };

    // The current engine's settings; read and assign the fields directly:
    //   RenderSettings::Get().fog = true;
    static State& Get();

    // Shorthands for the most used fields.
    static bool fog() { return Get().fog; }
    static void SetFog(bool on) { Get().fog = on; }
    static Color ambientLight() { return Get().ambientLight; }
    static void SetAmbientLight(const Color& c) { Get().ambientLight = c; }
};

} // namespace engine

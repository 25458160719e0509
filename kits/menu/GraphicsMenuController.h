#pragma once
// GraphicsMenuController: the graphics options panel. Steps through fixed choices for texture
// quality, anti-aliasing, shadows and vertical sync and through the screen's resolutions,
// applies them to the engine's quality and screen settings and keeps them in the store:
//   "OPTN_masterTextureLimit" 0..3 (default 0), "OPTN_antiAliasing" 0/2/4/8 (default 0),
//   "OPTN_Shadows" "Disable"/"HardOnly"/"All" (default "All"), "OPTN_VSync" 0/1 (default 0),
//   "OPTN_Width" and "OPTN_Height" (default: the current screen size).
// Start restores and applies the stored values (a value outside the choices is applied as far as
// the engine takes it, its label left alone, and stepping leaves it as it is). A resolution
// picked with ChangeResolution stays in the panel until SetResolution applies and stores it.
// Every change clicks (the scene navigator's click sound).
//
// The engine keeps none of these between runs: GraphicsSettingsLoader (in the boot scene) applies
// the stored values as the game starts, so they hold before the panel is ever opened.
#include <cstdint>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace menukit {

// One screen size of the resolution list.
struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
    void Reflect(engine::Visitor& v);
};

class GraphicsMenuController : public engine::Behaviour {
public:
    // ---- Scene settings and state ----
    engine::Ref<engine::Text> TextureQualityValue;
    engine::Ref<engine::Text> AntiAliasingValue;
    engine::Ref<engine::Text> ShadowsValue;
    engine::Ref<engine::Text> VSyncValue;
    engine::Ref<engine::Text> ResolutionValue;
    std::vector<ScreenSize> AllResolutions; // each size once, in the platform's order
    int32_t width = 0;
    int32_t height = 0;

    // ---- Start-up ----
    void InitializeOptionsMenu();
    void GetSetTextureQuality();
    void GetSetAntiAliasing();
    void GetSetShadows();
    void GetSetVSync();
    void RetrieveAllResolutions();
    void GetSetResolution();

    // ---- Controls ----
    void ChangeTextureQuality();
    void ChangeAntiAliasing();
    void ChangeShadows();
    void ChangeVSync();
    void ChangeResolution();
    void SetResolution();

    void Reflect(engine::Visitor& v) override;

    // ---- Without the panel ----
    // Applies the stored texture limit, anti-aliasing, shadows and vertical sync as start-up
    // does (labels aside), and the stored resolution, full screen, once one was chosen with
    // SetResolution (until then the screen stays as it is).
    static void ApplyStoredSettings();

protected:
    void Start() override;

private:
    void ShowResolution();
};

} // namespace menukit

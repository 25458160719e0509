/*
 * Makes the fades, the brightness effect and the in-game menus reachable by name. One function
 * first supplies the shader source under the effect's own key, then adds the component types to
 * the registry with a chosen set of methods. Each method string is paired with a member pointer,
 * so renaming a C++ method leaves the registered name intact as long as the string stays.
 */
#include "game/mission/InGameMenuComponents.h"

#include "engine/reflect/Registry.h"
#include "engine/render/EffectShaders.h"
#include "game/hud/BrightnessEffect.h"
#include "game/hud/Fader.h"
#include "game/hud/ScreenFader.h"
#include "game/mission/PauseMenuOptions.h"
#include "game/mission/UIController.h"

void RegisterFadeAndMenuComponents(engine::Registry& registry) {
    // The GPU form of BrightnessEffect::ShadePixel.
    engine::RegisterEffectShader(std::string(BrightnessEffect::kShader), R"(
uniform float _Brightness;
uniform float _Contrast;
vec4 Shade(vec4 source, vec2 pixel) {
    return vec4(source.rgb * (_Brightness * _Contrast) + 0.5 * (1.0 - _Contrast), source.a);
}
)");
    registry.Add<Generic::ScreenFader>("ScreenFader").Method("Fade", &Generic::ScreenFader::Fade);
    registry.Add<Fader>("Fader")
        .Method("FadeIntoLevel", &Fader::FadeIntoLevel)
        .Method("load", &Fader::load);
    registry.Add<BrightnessEffect>("BrightnessEffect")
        .Method("SetBrightness", &BrightnessEffect::SetBrightness)
        .Method("SetContrast", &BrightnessEffect::SetContrast);
    registry.Add<PauseMenuOptions>("PauseMenuOptions")
        .Method("Init", &PauseMenuOptions::Init)
        .Method("OnHoverTextChange", &PauseMenuOptions::OnHoverTextChange);
    // The handle is kept so that the separate call at the end still adds to this type.
    auto menus = registry.Add<UIController>("UIController");
    menus.Method("openPauseMenu", &UIController::openPauseMenu)
        .Method("closePauseMenu", &UIController::closePauseMenu)
        .Method("openObjective", &UIController::openObjective)
        .Method("closeObjective", &UIController::closeObjective)
        .Method("ShowPopUp", &UIController::ShowPopUp)
        .Method("DismissPopUp", &UIController::DismissPopUp)
        .Method("openGameOver", &UIController::openGameOver)
        .Method("closeGameOver", &UIController::closeGameOver)
        .Method("SaveGame", &UIController::SaveGame)
        .Method("openLoadGame", &UIController::openLoadGame)
        .Method("closeLoadGame", &UIController::closeLoadGame)
        .Method("initLoadGameMenu", &UIController::initLoadGameMenu)
        .Method("hideMenus", &UIController::hideMenus)
        .Method("goToMainMenu", &UIController::goToMainMenu)
        .Method("sendCurrentSavePointData", &UIController::sendCurrentSavePointData);
    menus.Method("OnCLickTyping", &UIController::OnCLickTyping);
}

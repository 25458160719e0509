/*
 * Animates an image's alpha in a coroutine that advances once a frame, so Fade returns at once
 * while the effect goes on. Fade restarts the routine, and ScreenFade sends each new alpha through
 * SetAlpha, which takes the other channels from fadeColor.
 */
#include "game/hud/ScreenFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Image.h"

namespace Generic {

engine::Ref<ScreenFader> ScreenFader::_instance;

engine::Ref<ScreenFader> ScreenFader::Instance() {
    if (!_instance) _instance = engine::FindObjectOfType<ScreenFader>();
    return _instance;
}

void ScreenFader::Awake() {
    fadeImage = GetComponent<engine::Image>();
}

void ScreenFader::Fade() {
    fadeImage->gameObject().SetActive(true);
    // The name must match the one given to StartCoroutine, or the running fade would not be found
    // and two would overlap.
    StopCoroutine("ScreenFade");
    StartCoroutine("ScreenFade", ScreenFade());
}

void ScreenFader::SetAlpha(float a) {
    fadeImage->color = engine::Color{fadeColor.r, fadeColor.g, fadeColor.b, a};
}

engine::Routine ScreenFader::ScreenFade() {
    float a = 0.f;
    SetAlpha(a);
    co_await engine::NextFrame{};
    // In: the image keeps the last alpha at or below 1 it was given.
    for (;;) {
        // With fadeSpeed 2 and frames of 0.5 s the steps are 0.25, 0.5, 0.75 and 1; the next,
        // 1.25, leaves the loop without being shown.
        a += engine::Time::deltaTime() / fadeSpeed;
        if (a > 1.f) break;
        SetAlpha(a);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{fadeDelay};
    // The fade-in can end short of 1 (steps of 0.3 stop at 0.9), so the fade-out is started from
    // exactly 1.
    a = 1.f;
    SetAlpha(a);
    co_await engine::NextFrame{};
    // Out: ends on the last alpha at or above 0.
    for (;;) {
        a -= engine::Time::deltaTime() / fadeSpeed;
        if (a < 0.f) break;
        SetAlpha(a);
        co_await engine::NextFrame{};
    }
}

void ScreenFader::Reflect(engine::Visitor& v) {
    v.Field("fadeImage", fadeImage);
    v.Field("fadeSpeed", fadeSpeed);
    v.Field("fadeColor", fadeColor);
    v.Field("fadeDelay", fadeDelay);
}

} // namespace Generic

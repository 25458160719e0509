#pragma once
// ScreenFader: fades a full-screen image in to a colour and back out again, once per request.
// The sky-diving sequence hides its cuts behind it.
//
//   Generic::ScreenFader::Instance()->Fade();
//
// A fade runs on scaled game time: `fadeSpeed` seconds in to full colour, `fadeDelay` seconds of
// hold, `fadeSpeed` seconds back out. At the end the image stays active at the last alpha it was
// given (0 or just above). A second Fade while one runs stops the first and starts again from
// alpha 0, so the image is never driven by two fades at once.
//
// Sections: the instance · scene settings · fading.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
}

namespace Generic {

class ScreenFader : public engine::Behaviour {
public:
    // ---- The instance ----
    // The cached fader of the scene.
    static engine::Ref<ScreenFader> _instance;
    // The cached fader; when there is none (or it was destroyed) the scene's first ScreenFader
    // on an active object is found, cached and returned. Null when the scene has none.
    static engine::Ref<ScreenFader> Instance();

    // ---- Scene settings ----
    engine::Ref<engine::Image> fadeImage;        // set to the Image on this object when it wakes
    float fadeSpeed = 1.f;                       // seconds of the fade-in, and of the fade-out
    engine::Color fadeColor{0.f, 0.f, 0.f, 1.f}; // faded to; its own alpha is not used
    float fadeDelay = 0.f;                       // seconds held at full colour

    // ---- Fading ----
    // Activates the image's object, stops a fade still running and starts a new one.
    void Fade();
    // The fade itself (started by Fade under the name "ScreenFade").
    engine::Routine ScreenFade();

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;

private:
    void SetAlpha(float a);
};

} // namespace Generic

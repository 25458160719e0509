/*
 * Runs the banner as a small state machine driven by activation. InitPanel stores the text and
 * activates the object, OnEnable arms the spring, and Update moves the scale until it arrives,
 * then starts the typing routine. The isScaling flag keeps Update idle once the scale has arrived,
 * so the typing starts once per arrival.
 */
#include "game/mission/InteractionPanel.h"
#include <cmath>
#include <limits>
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/reflect/Visitor.h"
#include "engine/ui/Text.h"
#include "game/mission/myGameManager.h"

void InteractionPanel::Reflect(engine::Visitor& v) {
    v.Field("description", description);
    v.Field("typeCharacterOffset", typeCharacterOffset);
    v.Field("message", message);
    v.Field("isScaling", isScaling);
    v.Field("targetScale", targetScale);
    v.Field("currentScale", currentScale);
    v.Field("currentVelocity", currentVelocity);
    v.Field("timeToScale", timeToScale);
}

void InteractionPanel::InitPanel(int32_t index) {
    // Set before activation, so the text is in place when OnEnable starts the showing. Index 3
    // gives "Your Objective 3 is completed."
    message =
        "Congratulation Soldier! \nYour Objective " + std::to_string(index) + " is completed.";
    gameObject().SetActive(true);
}

void InteractionPanel::ResetPanel() {
    // Also runs while the scene is torn down, when the label may already be gone.
    if (engine::Text* label = description.get()) label->text.clear();
}

// The comparison is strict, so a difference equal to the tolerance does not match, nor does NaN.
bool InteractionPanel::IsApproximately(float a, float b, float tolerance) {
    return std::fabs(a - b) < tolerance;
}

void InteractionPanel::OnEnable() {
    targetScale = 1.f;
    isScaling = true;
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
}

void InteractionPanel::Update() {
    if (!isScaling) return;
    engine::Transform& t = transform();
    // Starts from the transform's actual scale, while currentVelocity carries the spring's speed
    // from frame to frame. The infinite limit leaves that speed uncapped.
    currentScale =
        engine::SmoothDamp(t.localScale().x, targetScale, currentVelocity, timeToScale,
                           std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    t.SetLocalScale({currentScale, currentScale, currentScale});
    if (!IsApproximately(t.localScale().x, targetScale, 0.01f)) return;

    // Snaps away the remainder: at 0.995 the gap of 0.005 is under 0.01, so the scale becomes
    // exactly 1.
    t.SetLocalScale({targetScale, targetScale, targetScale});
    isScaling = false;
    StartCoroutine(myGameManager::Instance->TypeText(description, message, typeCharacterOffset));
    if (targetScale == 0.f) ResetPanel();
}

void InteractionPanel::OnDisable() {
    targetScale = 0.f;
    isScaling = false;
    ResetPanel();
}

/*
 * Both the start picture and each click go through Show, which checks the index before changing
 * the renderer's sprite.
 */
#include "game/frontend/BackgroundChanger.h"

#include "engine/core/Random.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

void BackgroundChanger::Reflect(engine::Visitor& v) {
    v.Field("backGround", backGround);
    v.Field("imagesAvailable", imagesAvailable);
    v.Field("maxSize", maxSize);
    v.Field("currentImage", currentImage);
    v.Field("startRandom", startRandom);
}

void BackgroundChanger::Awake() {
    const int32_t count = int32_t(imagesAvailable.size());
    // Replaces any value read from the scene: three pictures give 2, an empty list gives -1.
    maxSize = count - 1;
    Show(startRandom ? engine::Random::Range(0, count) : currentImage);
}

void BackgroundChanger::OnClick() {
    // Using >= also brings back a configured index past the end: with maxSize 2, both 2 and 7 go
    // to 0.
    currentImage = currentImage >= maxSize ? 0 : currentImage + 1;
    Show(currentImage);
}

void BackgroundChanger::Show(int32_t index) {
    // An index past the list (a configured start picture that does not exist) shows nothing new.
    if (index < 0 || index >= int32_t(imagesAvailable.size())) return;
    if (engine::SpriteRenderer* renderer = backGround.get())
        renderer->sprite = imagesAvailable[size_t(index)];
}

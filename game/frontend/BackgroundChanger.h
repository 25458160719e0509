#pragma once
// BackgroundChanger: shows one of the menu's background pictures and steps to the next one on a
// click (OnClick, wrapping after the last). With startRandom the first picture shown is drawn at
// random; the stepping still goes on from the configured `currentImage`.
#include <cstdint>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Sprite;
class SpriteRenderer;
} // namespace engine

class BackgroundChanger : public engine::Behaviour {
public:
    // ---- Scene settings and state ----
    engine::Ref<engine::SpriteRenderer> backGround;
    std::vector<engine::Ref<engine::Sprite>> imagesAvailable;
    int32_t maxSize = 0;      // last valid index, set at creation
    int32_t currentImage = 0; // the configured start picture, then the one last stepped to
    bool startRandom = false;

    void OnClick();

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;

private:
    void Show(int32_t index);
};

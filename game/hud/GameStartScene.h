#pragma once
// GameStartScene: the mission intro, played before the gameplay objects come alive. The intro
// video plays first; a player who has watched it to the end once before ("ww" = 1) may skip it.
// Then the offer panel proposes double health for a rewarded video, then the mission map is
// shown, and closing the map switches the gameplay objects on and removes the intro a second
// later. The health grant is the stored flag "doubleHealth", spent by the next player start.
//
// The component sits on the intro's object together with the VideoPlayer of the intro clip
// (kept disabled in the scene: the intro enables it when it wakes).
//
//   video ends -> offer (DoubleHealth | close2x) -> map (closeMap) -> gameplay
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class VideoPlayer;
}

class GameStartScene : public engine::Behaviour {
public:
    // ---- Scene settings, in declaration order ----
    engine::Ref<engine::GameObject> skipButton;  // shown only once the video was seen through
    engine::Ref<engine::GameObject> GamePlay;    // root of the gameplay objects
    engine::Ref<engine::GameObject> MapUi;       // the mission map panel
    engine::Ref<engine::GameObject> doublePower; // the double-health offer panel

    void Reflect(engine::Visitor& v) override;

    // ---- Controls of the intro ----
    // Skip button: ends the video early; "ww" stays as it is.
    void SkipVideo();
    // The offer's accept button: a rewarded video that, once paid out, stores "doubleHealth" = 1,
    // closes the offer and shows the map. With no ads facade or no video ready, the offer stays
    // and one line says the ad is not available.
    void DoubleHealth();
    // The offer's decline button: straight to the map.
    void close2x();
    void showMap();
    // The map's close button: the gameplay objects come alive; the intro goes 1 s later.
    void closeMap();

    // The video player's end of clip: the video counts as watched ("ww" = 1).
    void UIController_loopPointReached(engine::VideoPlayer& source);

protected:
    void Awake() override;

private:
    void EndVideo();
};

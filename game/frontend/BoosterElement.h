#pragma once
// BoosterElement: one entry of the booster store. It shows what its pack promises and how many
// rewarded videos are still to watch, and counts each watched video under "BV" + sku (kept
// across runs; it only grows). A pack whose count reaches its requirement becomes the active
// booster of the configuration store and its watch button is switched off.
//
// The watch button calls WatchVideo (wired in the entry template): with a video ready the main
// menu asks "Do you want to watch Ad to unlock this pack?" and, on yes, the video is shown;
// otherwise the menu says "AD not available right now.". Either way the button clicks.
#include <cstdint>
#include <string>
#include <string_view>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/frontend/Booster.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class BoosterElement : public engine::Behaviour {
public:
    // ---- Scene settings (on the entry template) and state ----
    engine::Ref<engine::Text> healthAmount; // "+" and the pack's health
    engine::Ref<engine::Text> riffleAmmo;   // "+" and its rifle ammunition
    engine::Ref<engine::Text> pistolAmmo;   // "+" and its pistol ammunition
    engine::Ref<engine::Text> videoText;    // "Watch Ad :" and the videos still to watch
    engine::Ref<engine::Image> gunImage;
    engine::Ref<engine::Image> endingLine; // separator after the entry; off on the last one
    engine::Ref<engine::Button> watchad_btn;
    std::string sku;
    int32_t totalVideo = 0;
    int32_t remainingVideo = 0; // may go below 0 when a pack asks for fewer videos than watched
    Booster booster;            // the pack shown

    void Reflect(engine::Visitor& v) override;

    // The preference key counting the videos watched for a pack.
    static std::string CounterKey(std::string_view sku) { return "BV" + std::string(sku); }

    // Fills the entry from the pack; `_image` marks the last entry of the list (no separator).
    void setInformation(bool _image, const Booster& _booster);
    // The watch button.
    void WatchVideo();
    // The reward action: one more video watched.
    void VideoWatched();

private:
    void ShowRemaining();
    void Activate();
    static int CountVideo(const std::string& key);
};

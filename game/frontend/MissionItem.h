#pragma once
// MissionItem: one entry of the more-missions list: its running number, the mission's name, a
// thumbnail downloaded from the feed's address and a button that, once the picture has arrived,
// asks "Would you like to download this mission from app store?" and opens the mission's store
// page on yes.
//
// Addresses come from the network: a thumbnail is fetched and a store page opened only when the
// address is http or https (anything else is skipped with one log line), and thumbnails are
// limited to kMaxThumbnailBytes and kMaxThumbnailPixels.
#include <cstddef>
#include <memory>
#include <string>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/frontend/MissionStats.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class Texture2D;
class WebRequest;
} // namespace engine

class MissionItem : public engine::Behaviour {
public:
    static constexpr std::size_t kMaxThumbnailBytes = std::size_t{2} * 1024 * 1024;
    static constexpr std::size_t kMaxThumbnailPixels = std::size_t{1024} * 1024;

    // ---- Scene settings (on the template) and state ----
    engine::Ref<engine::Button> btn_Mission;
    engine::Ref<engine::Image> img_MissionSprite;
    engine::Ref<engine::Text> txt_LevelCount;
    engine::Ref<engine::Text> txt_Loading;
    engine::Ref<engine::Text> txt_MissionName;
    MissionStats myStats;       // the entry's record
    bool sprDownloaded = false; // the thumbnail has arrived

    ~MissionItem() override;
    void Reflect(engine::Visitor& v) override;

    // Fills the entry (number `c`, counted from 1) and starts its thumbnail download.
    void InitItem(const MissionStats& stats, int c);
    // Fetches the thumbnail; the entry shows it when it arrives, even while its panel is closed.
    void DownloadSprite(std::string url);
    // The entry's button: the confirmation popup (once the thumbnail is in) and the click.
    void OnMission();

protected:
    void Awake() override;

private:
    void ShowThumbnail(const engine::WebRequest& request);

    bool hasStats_ = false;
    std::unique_ptr<engine::Texture2D> thumbnail_; // owned by the entry, shown by its sprite
    std::unique_ptr<engine::Sprite> sprite_;
};

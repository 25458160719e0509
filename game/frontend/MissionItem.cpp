/*
 * Fills one mission entry from its feed record and turns a tap on it into a trip to the store
 * page. InitItem locks the button and hands the picture's address to DownloadSprite, whose
 * completion callback reaches ShowThumbnail. That step unlocks the button and sets the flag
 * OnMission tests before it opens the menu's popup. Both web addresses pass the same URL check,
 * the picture's before the request and the store link's after the player accepts.
 */
#include "game/frontend/MissionItem.h"

#include <utility>
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/UrlPolicy.h"
#include "engine/net/WebRequests.h"
#include "engine/reflect/Visitor.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/menu/SoundPlayer.h"
#include "game/frontend/MainMenuController.h"

void MissionStats::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("status", status);
    v.Field("bundle_id", bundle_id);
    v.Field("thumbnail_url", thumbnail_url);
    v.Field("game_link", game_link);
}

// Defined here because the header merely forward-declares Texture2D and Sprite, and destroying the
// unique_ptr members needs the complete types.
MissionItem::~MissionItem() = default;

void MissionItem::Reflect(engine::Visitor& v) {
    v.Field("btn_Mission", btn_Mission);
    v.Field("img_MissionSprite", img_MissionSprite);
    v.Field("txt_LevelCount", txt_LevelCount);
    v.Field("txt_Loading", txt_Loading);
    v.Field("txt_MissionName", txt_MissionName);
    v.Field("myStats", myStats);
    v.Field("sprDownloaded", sprDownloaded);
}

void MissionItem::Awake() {
    btn_Mission->onClick.AddListener(this, &MissionItem::OnMission);
}

void MissionItem::InitItem(const MissionStats& stats, int c) {
    // The button stays locked until ShowThumbnail succeeds, so an entry whose address is refused
    // or whose download fails keeps its "Loading..." text and cannot be tapped.
    btn_Mission->interactable = false;
    myStats = stats;
    // This flag is not reflected, so a record that came in through Reflect alone does not let
    // OnMission open the popup.
    hasStats_ = true;
    txt_LevelCount->text = std::to_string(c);
    txt_Loading->text = "Loading...";
    txt_MissionName->text = stats.name;
    DownloadSprite(stats.thumbnail_url);
}

void MissionItem::DownloadSprite(std::string url) {
    if (!engine::UrlPolicy::IsOpenableUrl(url)) {
        engine::Debug::Log("Thumbnail skipped, not a web address: " + url);
        return;
    }
    // Thumbnails get tighter limits than the rest of the game's requests.
    engine::WebRequestSettings& limits = engine::WebRequests::settings();
    // The settings are shared by reference, so the old values are copied first and put back
    // straight after the request is created. GetTexture has to stay between the two steps to be
    // made under the tighter limits.
    const engine::WebRequestSettings saved = limits;
    limits.maxResponseBytes = kMaxThumbnailBytes;
    limits.maxImagePixels = kMaxThumbnailPixels;
    auto request = engine::WebRequests::GetTexture(std::move(url));
    limits = saved;
    // A callback rather than a routine: the list's panel is usually closed while pictures come.
    request->SetCompletion([self = engine::Ref<MissionItem>(this)](engine::WebRequest& done) {
        // The callback holds a Ref instead of a bare pointer, so a picture that arrives after the
        // entry is gone is dropped.
        if (MissionItem* item = self.get()) item->ShowThumbnail(done);
    });
}

void MissionItem::ShowThumbnail(const engine::WebRequest& request) {
    thumbnail_ = engine::WebRequests::TextureOf(request);
    if (!thumbnail_) {
        engine::Debug::LogError("Thumbnail download failed: " + request.url() + ": " +
                                request.error());
        return;
    }
    engine::Debug::Log("Thumbnail downloaded: " + request.url());
    txt_Loading->gameObject().SetActive(false);
    btn_Mission->interactable = true;
    const float w = float(thumbnail_->width()), h = float(thumbnail_->height());
    // The rectangle covers the whole picture, for example 0, 0, 256, 128 for one of 256 by 128.
    // The sprite is given a plain pointer to the texture, so thumbnail_ must stay alive as long as
    // the sprite is shown.
    sprite_ = engine::Sprite::Create(thumbnail_.get(), engine::Rect{0.f, 0.f, w, h},
                                     engine::Vector2{0.f, 0.f});
    img_MissionSprite->sprite = sprite_.get();
    sprDownloaded = true;
}

void MissionItem::OnMission() {
    if (hasStats_ && sprDownloaded) {
        // In a scene without the menu controller no popup opens, and the tap gives just the click
        // sound below.
        if (auto* menu = engine::FindObjectOfType<MainMenuController>())
            menu->ShowPopUp(
                "Confirmation", "Would you like to download this mission from app store?",
                [link = myStats.game_link] {
                    // The link was copied into the action, so accepting does not depend on this
                    // entry still existing.
                    if (engine::UrlPolicy::IsOpenableUrl(link))
                        engine::Application::OpenURL(link);
                    else
                        engine::Debug::Log("Store link skipped, not a web address: " + link);
                });
    }
    if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Play("Click");
}

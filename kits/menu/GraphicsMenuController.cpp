/*
 * Restores, steps and stores the graphics options. At start-up a value goes from the store to its
 * label and the engine; a Change method moves one step round a cycle, then updates label, engine
 * and store together. Resolution is the exception: width and height hold a pending pick that
 * ChangeResolution only shows, and SetResolution commits it. ApplyStoredSettings reads the same
 * keys without labels or an instance, so a change to a key, default or meaning must suit both
 * paths.
 */
#include "kits/menu/GraphicsMenuController.h"

#include <algorithm>
#include <string>
#include "engine/reflect/Visitor.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "kits/menu/MenuPanelNavigator.h"
#include "kits/menu/SoundPlayer.h"

namespace menukit {

using engine::PlayerPrefs;
using engine::QualitySettings;

namespace {

// These names are the link to values saved in earlier runs: renaming one makes the stored choice
// unreachable, and the default applies again.
constexpr const char* kTextureKey = "OPTN_masterTextureLimit";
constexpr const char* kAntiAliasingKey = "OPTN_antiAliasing";
constexpr const char* kShadowsKey = "OPTN_Shadows";
constexpr const char* kVSyncKey = "OPTN_VSync";
constexpr const char* kWidthKey = "OPTN_Width";
constexpr const char* kHeightKey = "OPTN_Height";

void Show(const engine::Ref<engine::Text>& label, const char* text) {
    if (engine::Text* t = label.get()) t->text = text;
}

// The stored shadow text's setting; false for a text outside the choices.
bool ShadowsOf(const std::string& stored, engine::ShadowQuality& quality) {
    // The comparison is exact and case-sensitive. The output is written only on a match, so
    // callers must test the result before using it.
    if (stored == "Disable")
        quality = engine::ShadowQuality::Disable;
    else if (stored == "HardOnly")
        quality = engine::ShadowQuality::HardOnly;
    else if (stored == "All")
        quality = engine::ShadowQuality::All;
    else
        return false;
    return true;
}

} // namespace

void ScreenSize::Reflect(engine::Visitor& v) {
    v.Field("width", width);
    v.Field("height", height);
}

void GraphicsMenuController::Reflect(engine::Visitor& v) {
    v.Field("TextureQualityValue", TextureQualityValue);
    v.Field("AntiAliasingValue", AntiAliasingValue);
    v.Field("ShadowsValue", ShadowsValue);
    v.Field("VSyncValue", VSyncValue);
    v.Field("ResolutionValue", ResolutionValue);
    v.Field("AllResolutions", AllResolutions);
    v.Field("width", width);
    v.Field("height", height);
}

void GraphicsMenuController::Start() {
    InitializeOptionsMenu();
    // The test keeps a second player from being created beside an existing one.
    if (!SoundPlayer::Instance) SoundPlayer::CreateFromTemplate();
}

// ---- Start-up ----

void GraphicsMenuController::InitializeOptionsMenu() {
    GetSetTextureQuality();
    GetSetAntiAliasing();
    GetSetShadows();
    GetSetVSync();
    RetrieveAllResolutions();
    GetSetResolution();
}

void GraphicsMenuController::GetSetTextureQuality() {
    const int v = PlayerPrefs::GetInt(kTextureKey, 0);
    // A higher number means lower quality: a stored 2 shows "MEDIUM" and sets the limit to 2. The
    // switch only picks the label; the number itself goes to the engine below in every case.
    switch (v) {
    case 0:
        Show(TextureQualityValue, "ULTRA");
        break;
    case 1:
        Show(TextureQualityValue, "HIGH");
        break;
    case 2:
        Show(TextureQualityValue, "MEDIUM");
        break;
    case 3:
        Show(TextureQualityValue, "LOW");
        break;
    default:
        break;
    }
    QualitySettings::SetMasterTextureLimit(v);
}

void GraphicsMenuController::GetSetAntiAliasing() {
    const int v = PlayerPrefs::GetInt(kAntiAliasingKey, 0);
    // The stored number is the sample count itself, not a position in a list, so 1 and 3 have no
    // label here.
    switch (v) {
    case 0:
        Show(AntiAliasingValue, "Disabled");
        break;
    case 2:
        Show(AntiAliasingValue, "2X");
        break;
    case 4:
        Show(AntiAliasingValue, "4X");
        break;
    case 8:
        Show(AntiAliasingValue, "8X");
        break;
    default:
        break;
    }
    QualitySettings::SetAntiAliasing(v);
}

void GraphicsMenuController::GetSetShadows() {
    engine::ShadowQuality quality{};
    // An unknown text leaves both label and engine untouched, unlike the integer options, which
    // pass on whatever number was stored, because there is no enum value to hand over.
    if (!ShadowsOf(PlayerPrefs::GetString(kShadowsKey, "All"), quality)) return;
    Show(ShadowsValue, quality == engine::ShadowQuality::Disable    ? "Disable"
                       : quality == engine::ShadowQuality::HardOnly ? "Hard"
                                                                    : "Hard & Soft");
    QualitySettings::SetShadows(quality);
}

void GraphicsMenuController::GetSetVSync() {
    const int v = PlayerPrefs::GetInt(kVSyncKey, 0);
    // A count other than 0 or 1 changes no label but still reaches the engine.
    if (v == 1) Show(VSyncValue, "Enabled");
    if (v == 0) Show(VSyncValue, "Disabled");
    QualitySettings::SetVSyncCount(v);
}

void GraphicsMenuController::RetrieveAllResolutions() {
    // Only width and height are compared, so two 1920 by 1080 entries that differ in some other
    // property become one. The list is not cleared first: sizes already in it stay, and a second
    // run adds only those still lacking. The search is linear, which preserves the order of first
    // appearance.
    for (const engine::Resolution& r : engine::Screen::resolutions()) {
        const ScreenSize size{r.width, r.height};
        if (std::find(AllResolutions.begin(), AllResolutions.end(), size) == AllResolutions.end())
            AllResolutions.push_back(size);
    }
}

void GraphicsMenuController::GetSetResolution() {
    // The current screen size must be read before SetResolution below can change it. Each
    // dimension falls back separately.
    width = PlayerPrefs::GetInt(kWidthKey, engine::Screen::width());
    height = PlayerPrefs::GetInt(kHeightKey, engine::Screen::height());
    engine::Screen::SetResolution(width, height, true);
    ShowResolution();
}

void GraphicsMenuController::ShowResolution() {
    if (engine::Text* label = ResolutionValue.get())
        label->text = std::to_string(width) + " X " + std::to_string(height);
}

void GraphicsMenuController::ApplyStoredSettings() {
    QualitySettings::SetMasterTextureLimit(PlayerPrefs::GetInt(kTextureKey, 0));
    QualitySettings::SetAntiAliasing(PlayerPrefs::GetInt(kAntiAliasingKey, 0));
    engine::ShadowQuality quality{};
    if (ShadowsOf(PlayerPrefs::GetString(kShadowsKey, "All"), quality))
        QualitySettings::SetShadows(quality);
    QualitySettings::SetVSyncCount(PlayerPrefs::GetInt(kVSyncKey, 0));
    // Both keys are required, because a single stored dimension would be paired with a default and
    // give a size nobody picked. GetSetResolution has no such test and falls back to the current
    // size instead.
    if (PlayerPrefs::HasKey(kWidthKey) && PlayerPrefs::HasKey(kHeightKey))
        engine::Screen::SetResolution(PlayerPrefs::GetInt(kWidthKey),
                                      PlayerPrefs::GetInt(kHeightKey), true);
}

// ---- Controls ----

void GraphicsMenuController::ChangeTextureQuality() {
    // The step starts from the engine's live limit, whereas the anti-aliasing, shadow and sync
    // steps start from the store. A limit set elsewhere is therefore the one stepped on and then
    // saved.
    int v = QualitySettings::masterTextureLimit();
    // The cycle is 0, 1, 2, 3, 0. Any other value falls through unchanged and is written back as
    // it was.
    switch (v) {
    case 0:
        v = 1, Show(TextureQualityValue, "High");
        break;
    case 1:
        v = 2, Show(TextureQualityValue, "Medium");
        break;
    case 2:
        v = 3, Show(TextureQualityValue, "Low");
        break;
    case 3:
        v = 0, Show(TextureQualityValue, "Ultra");
        break;
    default:
        break;
    }
    QualitySettings::SetMasterTextureLimit(v);
    PlayerPrefs::SetInt(kTextureKey, v);
    MenuPanelNavigator::PlaySceneClickSound();
}

void GraphicsMenuController::ChangeAntiAliasing() {
    int v = PlayerPrefs::GetInt(kAntiAliasingKey, 0);
    // The cycle is 0, 2, 4, 8, 0, so a plain increment would not do.
    switch (v) {
    case 0:
        v = 2, Show(AntiAliasingValue, "2X");
        break;
    case 2:
        v = 4, Show(AntiAliasingValue, "4X");
        break;
    case 4:
        v = 8, Show(AntiAliasingValue, "8X");
        break;
    case 8:
        v = 0, Show(AntiAliasingValue, "Disabled");
        break;
    default:
        break;
    }
    QualitySettings::SetAntiAliasing(v);
    PlayerPrefs::SetInt(kAntiAliasingKey, v);
    MenuPanelNavigator::PlaySceneClickSound();
}

void GraphicsMenuController::ChangeShadows() {
    // The stored text drives the step, not the label: "HardOnly" is displayed as "Hard". With
    // nothing stored the default "All" counts as current, so the first press switches shadows off.
    std::string s = PlayerPrefs::GetString(kShadowsKey, "All");
    if (s == "Disable") {
        s = "HardOnly";
        Show(ShadowsValue, "Hard");
        QualitySettings::SetShadows(engine::ShadowQuality::HardOnly);
    } else if (s == "HardOnly") {
        s = "All";
        Show(ShadowsValue, "Hard & Soft");
        QualitySettings::SetShadows(engine::ShadowQuality::All);
    } else if (s == "All") {
        s = "Disable";
        Show(ShadowsValue, "Disabled");
        QualitySettings::SetShadows(engine::ShadowQuality::Disable);
    }
    PlayerPrefs::SetString(kShadowsKey, s);
    MenuPanelNavigator::PlaySceneClickSound();
}

void GraphicsMenuController::ChangeVSync() {
    int v = PlayerPrefs::GetInt(kVSyncKey, 0);
    // The two tests must stay exclusive: as separate ifs, the second would see the 1 just assigned
    // and switch it back to 0.
    if (v == 0) {
        v = 1;
        Show(VSyncValue, "Enabled");
    } else if (v == 1) {
        v = 0;
        Show(VSyncValue, "Disabled");
    }
    QualitySettings::SetVSyncCount(v);
    PlayerPrefs::SetInt(kVSyncKey, v);
    MenuPanelNavigator::PlaySceneClickSound();
}

void GraphicsMenuController::ChangeResolution() {
    // The pending size doubles as the position in the list, so no index is kept. A size that is
    // not listed, or an empty list, leaves width and height as they are.
    const auto at =
        std::find(AllResolutions.begin(), AllResolutions.end(), ScreenSize{width, height});
    if (at != AllResolutions.end()) {
        // The end test comes before the dereference below: from the last of three sizes, the next
        // pick is the first again.
        const auto next =
            std::next(at) == AllResolutions.end() ? AllResolutions.begin() : std::next(at);
        width = next->width;
        height = next->height;
    }
    ShowResolution();
    MenuPanelNavigator::PlaySceneClickSound();
}

void GraphicsMenuController::SetResolution() {
    engine::Screen::SetResolution(width, height, true);
    // Both dimensions are written together, since ApplyStoredSettings ignores the resolution
    // unless both keys exist.
    PlayerPrefs::SetInt(kWidthKey, width);
    PlayerPrefs::SetInt(kHeightKey, height);
    MenuPanelNavigator::PlaySceneClickSound();
}

} // namespace menukit

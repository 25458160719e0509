#include "kits/menu/MenuComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/menu/ConfigStore.h"
#include "kits/menu/LoadSlotButton.h"
#include "kits/menu/MenuKeyboardController.h"
#include "kits/menu/PopupDialog.h"
#include "kits/menu/SavePanel.h"
#include "kits/menu/SoundPlayer.h"

namespace menukit {

void RegisterMenuComponents(engine::Registry& registry) {
    registry.Add<ConfigStore>("ConfigStore");
    registry.Add<SavePanel>("SavePanel").Method("PlayClickSound", &SavePanel::PlayClickSound);
    registry.Add<LoadSlotButton>("LoadSlotButton")
        .Method("RefreshSlot", &LoadSlotButton::RefreshSlot);
    registry.Add<MenuKeyboardController>("MenuKeyboardController")
        .Method("SetNextSelected", &MenuKeyboardController::SetNextSelected);
    registry.Add<PopupDialog>("PopupDialog").Method("Hide", &PopupDialog::Hide);
    registry.Add<SoundPlayer>("SoundPlayer")
        .Method("Play", &SoundPlayer::Play)
        .Method("Stop", &SoundPlayer::Stop)
        .Method("StopAll", &SoundPlayer::StopAll)
        .Method("SetVolume", &SoundPlayer::SetVolume)
        .Method("SetMute", &SoundPlayer::SetMute);
}

} // namespace menukit

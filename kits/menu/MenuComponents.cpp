#include "kits/menu/MenuComponents.h"

#include "engine/reflect/Registry.h"
#include "kits/menu/PopupDialog.h"
#include "kits/menu/SoundPlayer.h"

namespace menukit {

void RegisterMenuComponents(engine::Registry& registry) {
    registry.Add<PopupDialog>("PopupDialog").Method("Hide", &PopupDialog::Hide);
    registry.Add<SoundPlayer>("SoundPlayer")
        .Method("Play", &SoundPlayer::Play)
        .Method("Stop", &SoundPlayer::Stop)
        .Method("StopAll", &SoundPlayer::StopAll)
        .Method("SetVolume", &SoundPlayer::SetVolume)
        .Method("SetMute", &SoundPlayer::SetMute);
}

} // namespace menukit

#include "kits/menu/SavePanel.h"

#include "engine/reflect/Visitor.h"
#include "kits/menu/SoundPlayer.h"

namespace menukit {

void SavePanel::PlayClickSound() {
    if (SoundPlayer* sounds = SoundPlayer::Instance.get()) sounds->Play(clickSound);
}

void SavePanel::Reflect(engine::Visitor& v) {
    v.Field("clickSound", clickSound);
}

} // namespace menukit

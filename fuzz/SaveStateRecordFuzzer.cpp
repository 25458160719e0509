// Save-state records as the preference store hands them back: a record of the player's saver
// in slot 1, loaded into a player with two weapons. A record either reads (and its text form
// reads back the same) or is refused with one error line; a load never hangs or crashes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/storage/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "kits/shooter/Inventory.h"
#include "kits/shooter/Player.h"
#include "kits/shooter/PlayerSaver.h"
#include "kits/shooter/SaveState.h"
#include "kits/shooter/SaveStateRecord.h"

namespace {
struct World {
    engine::Engine engine;
    World() {
        engine::GameObject* go = engine::GameObject::Create("Player");
        go->AddComponent<engine::CharacterController>();
        auto* inventory = go->AddComponent<shooter::Inventory>();
        inventory->weapons.resize(2);
        inventory->weapons[0].name = "hands";
        inventory->weapons[1].name = "rifle";
        inventory->weapons[1].magazineSize = 5;
        go->AddComponent<shooter::Player>();
        go->AddComponent<shooter::PlayerSaver>();
        engine.Step();
        shooter::SaveState::Instance().SaveSlot(1);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World();
    const std::string_view text = fuzz::Text(data, size);
    if (const auto record = shooter::SaveStateRecord::FromText(text)) {
        const std::string again = record->ToText();
        const auto back = shooter::SaveStateRecord::FromText(again);
        if (!back || back->ToText() != again || back->size() != record->size()) std::abort();
    }
    engine::PlayerPrefs::SetString("savestate_1_player", std::string(text));
    world->engine.log().Clear();
    if (!shooter::SaveState::Instance().LoadSlot(1)) std::abort();
    world->engine.Step();
    return 0;
}

#pragma once
// A small gameplay screen for the in-game menu tests: a sound player with the click sound, two
// shown canvases (HUD, Controls), one hidden canvas (Map), the fade canvas "Fader" and the
// standard in-game menus under it.
#include <string>
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioWorld.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/Fader.h"
#include "game/mission/UIController.h"
#include "kits/menu/SoundPlayer.h"

struct UIControllerFixture {
    engine::Engine engine;
    engine::AudioClip* click =
        engine::Resources::Add("sounds/Click", engine::AudioClip::Create("Click", 0.1f));
    menukit::SoundPlayer* sounds =
        engine::GameObject::Create("SoundPlayer")->AddComponent<menukit::SoundPlayer>();
    engine::Canvas* hud = MakeCanvas("HUD");
    engine::Canvas* controls = MakeCanvas("Controls");
    engine::Canvas* map = MakeCanvas("Map", false);
    Fader* fader = BuildFader();
    UIController* menus = BuildInGameMenus(&fader->transform());
    int pauses = 0, unpauses = 0;

    UIControllerFixture() {
        menus->onPause.AddListener([this] { ++pauses; });
        menus->onUnpause.AddListener([this] { ++unpauses; });
    }

    static engine::Canvas* MakeCanvas(std::string name, bool active = true) {
        auto* go = &engine::RectTransform::CreateObject(std::move(name))->gameObject();
        auto* canvas = go->AddComponent<engine::Canvas>();
        go->SetActive(active);
        return canvas;
    }
    static bool Shown(const engine::Canvas* canvas) {
        return canvas->gameObject().activeInHierarchy();
    }
    int Clicks() { return engine::AudioWorld::Current().nullBackend()->PlayCount("Click"); }
    engine::Animator& animator() { return *menus->GetComponent<engine::Animator>(); }
    bool Playing(std::string_view state) {
        return animator().GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // A panel of the standard menus, by name.
    engine::GameObject& Panel(std::string_view name) {
        return menus->transform().Find(name)->gameObject();
    }
};

// The bot's skills in the mission scene file, driven the way autoplay drives them: the bot acts
// between frames through its hands only, the engine runs the frame. The checks read the game;
// the bot does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "app/bot/Bot.h"
#include "app/run/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "kits/menu/PopupDialog.h"
#include "kits/shooter/Player.h"
#include "tests/game/GameContent.h"

namespace {

using fieldops::Bot;
using fieldops::BotScheduler;
using fieldops::BotTask;
using fieldops::InputEvent;

class BotSkills : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        const std::string folder = fieldops::GameContent::FindContentFolder("", "", error);
        ASSERT_FALSE(folder.empty()) << error;
        content_ = std::make_unique<fieldops::GameContent>(folder);
        content_->InstallInto();
        BotScheduler::Current() = &scheduler_;
        engine::PlayerPrefs::SetInt("PracticeComplete", 0); // the training run
        engine::SceneManager::LoadScene("Mission");
        engine_.Step();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "Mission")
            << content_->TakeLoadError();
        engine_.Step();
        ASSERT_TRUE(gamecontent::PassMissionIntro()); // the skills start with the gameplay
    }
    void TearDown() override { BotScheduler::Current() = nullptr; }

    // Runs a skill to its end, one frame per resumption, as autoplay does.
    template <class T> T Run(BotTask<T> task, double maxSeconds = 120.0) {
        task.Start(scheduler_);
        const int frames = int(maxSeconds * 60.0);
        for (int i = 0; i < frames && scheduler_.Resume(); ++i)
            engine_.Step();
        EXPECT_TRUE(task.done()) << "the skill did not end within " << maxSeconds << " s";
        return task.result();
    }

    shooter::Player& ThePlayer() { return *engine::FindObjectOfType<shooter::Player>(); }

    engine::Engine engine_;
    BotScheduler scheduler_;
    std::unique_ptr<fieldops::GameContent> content_;
    std::vector<InputEvent> sent_;
    fieldops::Hands hands_{[this](InputEvent e) {
        if (e.kind != InputEvent::Kind::Note) fieldops::ApplyInput(e);
        sent_.push_back(std::move(e));
    }};
    Bot bot_{hands_};
};

TEST_F(BotSkills, TapsPopupButtonsByTheirLabelThroughTheScreen) {
    auto popup = Run(bot_.WaitForPopup(5.0));
    ASSERT_TRUE(popup.has_value());
    EXPECT_EQ(popup->heading, "Welcome");
    EXPECT_TRUE(Run(bot_.TapButton("Confirm")));
    EXPECT_NE(sent_.back().kind, InputEvent::Kind::Note);
    ASSERT_EQ(sent_.back().kind, InputEvent::Kind::Tap) << "a tap on the screen, not a call";
    // The positive button's middle, as laid out on the 1280 x 720 screen.
    EXPECT_FLOAT_EQ(sent_.back().x, 640.f - 150.f);
    EXPECT_FLOAT_EQ(sent_.back().y, 180.f + 56.f);
    // The greeting gave way to the next popup.
    auto next = Run(bot_.WaitForPopup(2.0));
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(next->instruction.find("Go to the checkpoint"), std::string::npos);

    EXPECT_FALSE(Run(bot_.TapButton("Launch nukes", 0.5)));
    EXPECT_EQ(sent_.back().name, "bot: no button \"Launch nukes\" to tap");
}

TEST_F(BotSkills, WalksANavigationPathAimsAtATargetInViewAndHitsIt) {
    // Out of the greeting first (the popups cover the screen, not the world).
    Run(bot_.WaitForPopup(5.0));
    Run(bot_.TapButton("Confirm"));
    Run(bot_.WaitForPopup(2.0));
    Run(bot_.TapButton("Confirm"));

    // Walk from the training start to a spot in front of the target range.
    const engine::Vector3 spot{-28.f, 0.f, 8.f};
    EXPECT_TRUE(Run(bot_.WalkTo(spot, 0.8f, 30.0)));
    const engine::Vector3 at = ThePlayer().transform().position();
    EXPECT_NEAR(at.x, spot.x, 0.8f);
    EXPECT_NEAR(at.z, spot.z, 0.8f);

    // Looking at the range, the three targets are in view; aim at the middle one, fire once.
    Run(bot_.AimAt({-30.f, 1.f, 15.f}));
    const std::vector<fieldops::SeenObject> seen = fieldops::Eyes::InView("Target");
    ASSERT_EQ(seen.size(), 3u);
    const fieldops::SeenObject* middle = nullptr;
    for (const auto& s : seen)
        if (s.object->name == "Target2") middle = &s;
    ASSERT_NE(middle, nullptr);
    EXPECT_TRUE(Run(bot_.AimAt(middle->point)));
    engine::RaycastHit hit;
    ASSERT_TRUE(ThePlayer().RaycastAim(hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Target2");

    int shots = 0;
    ThePlayer().onShot.AddListener([&] { ++shots; });
    EXPECT_TRUE(Run(bot_.Fire(0.1)));
    EXPECT_EQ(shots, 1);
}

TEST_F(BotSkills, DoesNotSeeWhatIsBehindAWall) {
    Run(bot_.WaitForPopup(5.0));
    Run(bot_.TapButton("Confirm"));
    Run(bot_.WaitForPopup(2.0));
    Run(bot_.TapButton("Confirm"));
    EXPECT_TRUE(Run(bot_.WalkTo({-28.f, 0.f, 8.f}, 0.8f, 30.0)));
    Run(bot_.AimAt({-30.f, 1.f, 15.f}));
    ASSERT_EQ(fieldops::Eyes::InView("Target").size(), 3u);
    // A wall between the player and the range.
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform().SetPosition({-29.f, 1.f, 11.f});
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->size = {20.f, 4.f, 0.5f};
    engine_.Step();
    EXPECT_TRUE(fieldops::Eyes::InView("Target").empty());
}

} // namespace

/*
 * Checks how BackgroundChanger picks its first picture and steps through the list on each click.
 * Backgrounds builds an inactive object, fills in the component's fields and only then activates
 * it, so the start settings are in place when the component wakes. Tests call OnClick directly and
 * read the result through Shown, which looks up the renderer's sprite among the pictures the
 * fixture owns.
 */
#include "game/frontend/BackgroundChanger.h"

#include <gtest/gtest.h>

#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

struct Backgrounds {
    Engine engine;
    std::vector<std::unique_ptr<Sprite>> pictures;
    SpriteRenderer* renderer = nullptr;

    // A changer over `count` pictures, woken with the given start settings.
    BackgroundChanger* Make(int count, int currentImage, bool startRandom) {
        GameObject* go = GameObject::Create("Background", false);
        renderer = go->AddComponent<SpriteRenderer>();
        auto* changer = go->AddComponent<BackgroundChanger>();
        for (int i = 0; i < count; ++i) {
            pictures.push_back(Sprite::Create(Ref<Texture2D>()));
            // The unique_ptr in pictures owns the sprite, and both lists are filled in step, so an
            // index from Shown is also an index into imagesAvailable.
            changer->imagesAvailable.emplace_back(pictures.back().get());
        }
        changer->backGround = renderer;
        changer->currentImage = currentImage;
        changer->startRandom = startRandom;
        go->SetActive(true);
        return changer;
    }
    int Shown() const {
        for (size_t i = 0; i < pictures.size(); ++i)
            if (renderer->sprite.get() == pictures[i].get()) return int(i);
        return -1;
    }
};

TEST(BackgroundChanger, ShowsTheStartPictureAndStepsRoundTheList) {
    Backgrounds b;
    BackgroundChanger* changer = b.Make(3, 1, false);
    // maxSize is the last valid index, not the count: three pictures give 2.
    EXPECT_EQ(changer->maxSize, 2);
    EXPECT_EQ(b.Shown(), 1);
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        changer->OnClick();
        shown.push_back(b.Shown());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 0, 1, 2}));
}

TEST(BackgroundChanger, OnePictureShowsItOnEveryClick) {
    Backgrounds b;
    BackgroundChanger* changer = b.Make(1, 0, false);
    for (int i = 0; i < 3; ++i) {
        changer->OnClick();
        EXPECT_EQ(b.Shown(), 0);
    }
}

TEST(BackgroundChanger, ARandomStartStepsOnFromTheConfiguredPicture) {
    // Seeds until the draw lands away from the configured picture 0.
    for (uint32_t seed = 1; seed < 100; ++seed) {
        Backgrounds b;
        // The seed has to be set before Make, because the draw happens while Make activates the
        // object.
        Random::InitState(seed);
        BackgroundChanger* changer = b.Make(4, 0, true);
        // A draw of 1 is passed over as well: the click below must show 1, and the picture would
        // not change.
        if (b.Shown() == 0 || b.Shown() == 1) continue;
        EXPECT_EQ(changer->currentImage, 0) << "the drawn index is not kept";
        changer->OnClick();
        EXPECT_EQ(b.Shown(), 1);
        return;
    }
    FAIL() << "no seed drew a picture other than 0 and 1";
}

} // namespace

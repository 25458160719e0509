/*
 * Taps points on a simulated 1280 x 720 screen and checks which widget receives them, what gets
 * selected and which event system is current. Screen2 builds the scene, and its buttons append
 * their names to `clicks`, so a test taps and then compares that list. The scene's objects belong
 * to the running engine, so an Engine is created before Screen2 in each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// A 1280 x 720 screen with two canvases. "Menu" (sorting order 0) holds two overlapping
// 200 x 100 buttons centred on the screen, "Back" then "Front" (the later sibling draws on top);
// "Front" carries a label. "Popup" (sorting order 5, created first) holds a button at the top
// left.
struct Screen2 {
    std::vector<std::string> clicks;
    EventSystem* events;
    Canvas* menu;
    Canvas* popup;
    Button *back, *front, *popupButton;
    Text* label;

    Screen2() {
        events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // Created before the menu on purpose, so that creation order and sorting order disagree
        // about which canvas is on top.
        popup = MakeCanvas("Popup", 5);
        menu = MakeCanvas("Menu", 0);
        back = MakeButton("Back", *menu, {0.f, 0.f});
        front = MakeButton("Front", *menu, {0.f, 0.f});
        label = RectTransform::CreateObject("Label", &front->transform())
                    ->gameObject()
                    .AddComponent<Text>();
        // The offset is from the canvas centre: 640 - 540 = 100 and 360 + 310 = 670. The 200 x 100
        // button thus covers 0..200 by 620..720, with y pointing up.
        popupButton = MakeButton("Ok", *popup, {-540.f, 310.f});
    }
    Canvas* MakeCanvas(const char* name, int order) {
        auto* c = RectTransform::CreateObject(name)->gameObject().AddComponent<Canvas>();
        c->sortingOrder = order;
        c->FitToScreen(1280.f, 720.f);
        return c;
    }
    Button* MakeButton(const char* name, Canvas& canvas, Vector2 at) {
        auto* rt = RectTransform::CreateObject(name, &canvas.transform());
        rt->sizeDelta = {200.f, 100.f};
        rt->SetAnchoredPosition(at);
        rt->gameObject().AddComponent<Image>();
        auto* b = rt->gameObject().AddComponent<Button>();
        // The listener captures `this`, so a Screen2 must not be copied or moved once built.
        // `name` is kept as a pointer, which suits the string literals passed here.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
};

// Screen pixels from the bottom-left corner, the point where both menu buttons are centred.
const Vector2 kCentre{640.f, 360.f};
} // namespace

TEST(EventSystem, TapClicksTheTopMostWidgetThroughClick) {
    Engine engine;
    Screen2 s;
    EXPECT_EQ(EventSystem::current(), s.events);

    // The label is hit first and hands the tap to the button it belongs to.
    EXPECT_EQ(s.events->Tap(kCentre), &s.label->gameObject());
    // Tap returned the label, the object actually hit, while the selection goes to the button that
    // handled it.
    EXPECT_EQ(s.events->currentSelectedGameObject(), &s.front->gameObject());
    // The higher sorting order wins although its canvas was created first.
    s.events->Tap({100.f, 670.f});
    // Nothing there.
    EXPECT_EQ(s.events->Tap({1200.f, 20.f}), nullptr);
    // Tapping empty space also clears the selection left by the "Ok" button.
    EXPECT_EQ(s.events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"Front", "Ok"}));

    // Edges: inside at the minimum edge, outside past the maximum one.
    s.clicks.clear();
    s.front->gameObject().SetActive(false);
    // "Back" covers 540..740 by 310..410. This tap is its minimum corner and counts, while the
    // next, at x = 740, lies on the far edge and misses, leaving one click in the list.
    s.events->Tap({540.f, 310.f});
    s.events->Tap({740.f, 360.f});
    EXPECT_EQ(s.clicks, (std::vector<std::string>{"Back"}));
}

TEST(EventSystem, WhatTapsPassThroughAndWhatSwallowsThem) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the setups capture nothing and get the scene
        // as an argument.
        void (*setup)(Screen2&);
        const char* clicked; // nullptr: nothing
    };
    const std::vector<Case> cases = {
        {"locked front button swallows the tap", [](Screen2& s) { s.front->interactable = false; },
         nullptr},
        {"front scaled to zero is missed",
         [](Screen2& s) {
             s.front->transform().SetLocalScale(Vec3::zero);
             s.label->transform().SetLocalScale(Vec3::zero);
         },
         "Back"},
        {"non-target graphics let the tap through",
         [](Screen2& s) {
             // Both graphics must be switched off: the label alone would still catch the tap and
             // hand it to "Front".
             s.front->GetComponent<Image>()->raycastTarget = false;
             s.label->raycastTarget = false;
         },
         "Back"},
        {"group that does not block raycasts",
         [](Screen2& s) {
             // The group sits on "Front" but must cover the label below it too, or the label would
             // still take the tap.
             s.front->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         "Back"},
        {"disabled canvas is not hit", [](Screen2& s) { s.menu->enabled = false; }, nullptr},
        {"disabled event system ignores taps", [](Screen2& s) { s.events->enabled = false; },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and scene per case, so one case's setup cannot leak into the next.
        Engine engine;
        Screen2 s;
        c.setup(s);
        s.events->Tap(kCentre);
        EXPECT_EQ(s.clicks,
                  c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
    }
}

TEST(EventSystem, TapOnASliderSetsItsValueFromThePosition) {
    Engine engine;
    Screen2 s;
    // The menu's buttons lie around the same centre, so with this canvas off just the popup can
    // take the taps.
    s.menu->enabled = false;
    auto* rt = RectTransform::CreateObject("Volume", &s.popup->transform());
    rt->sizeDelta = {400.f, 40.f};
    rt->gameObject().AddComponent<Image>();
    auto* slider = rt->gameObject().AddComponent<Slider>();
    slider->maxValue = 10.f;
    slider->wholeNumbers = true;
    // The slider spans 440..840, so x = 740 is 300 / 400 = 0.75 of the way, and 0.75 * 10 = 7.5.
    s.events->Tap({640.f - 200.f + 300.f, 360.f}); // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 8.f);         // 7.5 rounds to even
    slider->direction = Slider::Direction::RightToLeft;
    // x = 540 is a quarter from the left but three quarters from the right. Were the direction
    // ignored, 2.5 would round to 2.
    s.events->Tap({640.f - 200.f + 100.f, 360.f});
    EXPECT_FLOAT_EQ(slider->value(), 8.f); // 7.5 again, from the right
}

TEST(EventSystem, SelectionAndCurrent) {
    Engine engine;
    auto* first = GameObject::Create("First")->AddComponent<EventSystem>();
    auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    // With two enabled systems, the one created first is current.
    EXPECT_EQ(EventSystem::current(), first);
    auto* target = GameObject::Create("Resume");
    first->SetSelectedGameObject(target);
    EXPECT_EQ(first->currentSelectedGameObject(), target);
    // The selection is checked after the next Step, once the destruction has been carried out.
    Destroy(target);
    engine.Step();
    EXPECT_EQ(first->currentSelectedGameObject(), nullptr); // a destroyed selection reads as none
    // Disabling the current system hands the role to the next enabled one.
    first->enabled = false;
    EXPECT_EQ(EventSystem::current(), second);
}

// Keyboard and gamepad navigation of the UI: which neighbour a move picks, Submit, held moves,
// sliders, and key shortcuts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {
// A 1280 x 720 menu of 200 x 100 buttons placed by their offset from the screen centre.
struct Menu {
    Engine engine;
    EventSystem* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = MakeCanvas("Menu", 0);
    std::vector<std::string> clicks;
    std::map<std::string, Button*> buttons;

    static Canvas* MakeCanvas(const char* name, int order) {
        auto* c = RectTransform::CreateObject(name)->gameObject().AddComponent<Canvas>();
        c->sortingOrder = order;
        c->FitToScreen(1280.f, 720.f);
        return c;
    }
    RectTransform* Place(const std::string& name, Canvas& on, Vector2 at, Vector2 size) {
        auto* rt = RectTransform::CreateObject(name, &on.transform());
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(at);
        rt->gameObject().AddComponent<Image>();
        return rt;
    }
    Button* Add(const std::string& name, Vector2 at, Canvas* on = nullptr) {
        auto* b = Place(name, on ? *on : *canvas, at, {200.f, 100.f})
                      ->gameObject()
                      .AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        buttons[name] = b;
        return b;
    }
    std::string Selected() const {
        GameObject* go = events->currentSelectedGameObject();
        return go ? go->name : "";
    }
    void Tap(KeyCode key) {
        InputDevice::TapKey(key);
        engine.Step();
        engine.Step();
    }
};

constexpr Vector2 kUp{0.f, 1.f}, kDown{0.f, -1.f}, kLeft{-1.f, 0.f}, kRight{1.f, 0.f};
} // namespace

TEST(Navigation, AMovePicksTheNearestReachableWidgetInThatDirection) {
    Menu m;
    m.Add("A", {-300.f, 100.f});
    m.Add("B", {0.f, 100.f});
    m.Add("C", {300.f, 100.f});
    m.Add("E", {0.f, -100.f});
    m.Add("F", {300.f, -40.f}); // nearer than E, but far to the side
    m.Add("Locked", {-300.f, -100.f})->interactable = false;
    m.Add("PointerOnly", {0.f, 250.f})->navigation.mode = Navigation::Mode::None;
    m.Add("Covered", {0.f, -260.f});
    Canvas* popup = Menu::MakeCanvas("Popup", 5);
    m.Place("Cover", *popup, {0.f, -260.f}, {400.f, 120.f}); // drawn over "Covered"
    m.engine.Step();

    struct Case {
        const char* from;
        Vector2 direction;
        const char* to; // nullptr: no widget that way
    };
    const Case cases[] = {
        {"B", kRight, "C"},    {"B", kLeft, "A"}, {"B", kDown, "E"},
        {"C", kDown, "F"},     {"A", kDown, "E"}, // the locked one right below is passed over
        {"B", kUp, nullptr},                      // navigation never reaches "PointerOnly"
        {"E", kDown, nullptr},                    // "Covered" cannot be reached by a tap
        {"E", kRight, "F"},    {"F", kLeft, "E"},
    };
    for (const Case& c : cases) {
        Selectable* next = m.buttons[c.from]->FindSelectable(c.direction);
        EXPECT_EQ(next ? next->gameObject().name : std::string("none"),
                  c.to ? std::string(c.to) : std::string("none"))
            << "from " << c.from << " towards " << c.direction.x << "," << c.direction.y;
    }

    // Explicit neighbours override the layout; axis modes only move along their axis.
    Button& b = *m.buttons["B"];
    b.navigation.mode = Navigation::Mode::Explicit;
    b.navigation.selectOnDown = m.buttons["F"];
    EXPECT_EQ(b.FindSelectable(kDown), m.buttons["F"]);
    EXPECT_EQ(b.FindSelectable(kRight), nullptr);
    b.navigation.mode = Navigation::Mode::Horizontal;
    EXPECT_EQ(b.FindSelectable(kDown), nullptr);
    EXPECT_EQ(b.FindSelectable(kRight), m.buttons["C"]);
}

TEST(Navigation, ArrowKeysAndTheStickMoveTheSelectionAndSubmitClicksIt) {
    Menu m;
    m.Add("Play", {0.f, 100.f});
    m.Add("Options", {0.f, 0.f});
    m.Add("Quit", {0.f, -100.f});
    m.engine.Step();

    // Nothing selected: the first move selects the top-most widget.
    m.Tap(KeyCode::DownArrow);
    EXPECT_EQ(m.Selected(), "Play");
    m.Tap(KeyCode::DownArrow);
    EXPECT_EQ(m.Selected(), "Options");
    EXPECT_TRUE(m.buttons["Options"]->IsSelected());
    m.Tap(KeyCode::Return);
    m.Tap(KeyCode::JoystickButton0); // the gamepad's A
    EXPECT_EQ(m.clicks, (std::vector<std::string>{"Options", "Options"}));

    // The stick pushed down moves once, then again after the repeat delay while held.
    InputDevice::SetStickAxis(1, -0.9f);
    m.engine.Step();
    EXPECT_EQ(m.Selected(), "Quit");
    InputDevice::SetStickAxis(1, 0.f);
    m.engine.Step();
    InputDevice::SetStickAxis(1, 0.8f);
    m.engine.Step();
    EXPECT_EQ(m.Selected(), "Options");
    m.engine.RunFor(0.3);
    EXPECT_EQ(m.Selected(), "Options") << "no repeat before the delay";
    m.engine.RunFor(0.15);
    EXPECT_EQ(m.Selected(), "Play");
    InputDevice::SetStickAxis(1, 0.3f); // back within half way: released
    m.engine.RunFor(1.0);
    EXPECT_EQ(m.Selected(), "Play");

    // A widget the pointer alone uses takes no Submit even when a tap selected it.
    m.buttons["Quit"]->navigation.mode = Navigation::Mode::None;
    m.events->SetSelectedGameObject(&m.buttons["Quit"]->gameObject());
    m.clicks.clear();
    m.Tap(KeyCode::Return);
    EXPECT_TRUE(m.clicks.empty());
    // A selection that can no longer be used (its panel gone) gives way to a fresh one.
    m.buttons["Quit"]->gameObject().SetActive(false);
    m.events->firstSelectedGameObject = &m.buttons["Options"]->gameObject();
    m.Tap(KeyCode::UpArrow);
    EXPECT_EQ(m.Selected(), "Options");
}

TEST(Navigation, ASliderTakesMovesAlongItsAxisAndAToggleFlipsOnSubmit) {
    Menu m;
    auto* slider = m.Place("Volume", *m.canvas, {0.f, 100.f}, {300.f, 30.f})
                       ->gameObject()
                       .AddComponent<Slider>();
    slider->minValue = 0.f;
    slider->maxValue = 2.f;
    slider->SetValue(1.f);
    auto* toggle =
        m.Place("Mute", *m.canvas, {0.f, 0.f}, {200.f, 50.f})->gameObject().AddComponent<Toggle>();
    m.engine.Step();
    m.events->SetSelectedGameObject(&slider->gameObject());
    m.Tap(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(slider->value(), 1.2f); // a tenth of the range
    m.Tap(KeyCode::LeftArrow);
    m.Tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    EXPECT_EQ(m.Selected(), "Volume");
    m.Tap(KeyCode::DownArrow);
    EXPECT_EQ(m.Selected(), "Mute");
    ASSERT_TRUE(toggle->isOn());
    m.Tap(KeyCode::Return);
    EXPECT_FALSE(toggle->isOn());
}

TEST(Navigation, AShortcutPressClicksOnlyTheTopMostUsableButton) {
    Menu m;
    auto shortcut = [](Button* b, const char* button, KeyCode key) {
        auto* k = b->gameObject().AddComponent<KeyShortcut>();
        k->inputButton = button;
        k->key = key;
    };
    Canvas* popup = Menu::MakeCanvas("Popup", 5);
    shortcut(m.Add("Pause", {500.f, 300.f}), "", KeyCode::Escape);
    shortcut(m.Add("Back", {0.f, 0.f}), "Cancel", KeyCode::None);
    shortcut(m.Add("Close", {0.f, 0.f}, popup), "Cancel", KeyCode::None);
    m.engine.Step();

    m.Tap(KeyCode::Escape);
    EXPECT_EQ(m.clicks, std::vector<std::string>{"Close"}) << "the popup is on top";
    EXPECT_FALSE(m.events->shortcutFiredThisFrame());
    m.buttons["Close"]->gameObject().SetActive(false);
    m.Tap(KeyCode::JoystickButton1); // the gamepad's B is "Cancel" too
    m.buttons["Back"]->interactable = false;
    m.Tap(KeyCode::Escape);
    m.Tap(KeyCode::JoystickButton1); // nothing listens to B any more
    EXPECT_EQ(m.clicks, (std::vector<std::string>{"Close", "Back", "Pause"}));

    // Keys captured by code that reads them itself reach no shortcut, nor the frame the capture
    // ends in.
    m.clicks.clear();
    m.events->CaptureKeys(true);
    m.Tap(KeyCode::Escape);
    InputDevice::TapKey(KeyCode::Escape);
    m.engine.Step();
    m.events->CaptureKeys(false);
    m.engine.Step();
    EXPECT_TRUE(m.clicks.empty());
    m.Tap(KeyCode::Escape);
    EXPECT_EQ(m.clicks, std::vector<std::string>{"Pause"});
}

// Shortcuts made, destroyed or switched off while the menu runs are heard or forgotten from the
// next press on.
TEST(Navigation, ShortcutsMadeOrDestroyedWhileRunningAreHeardOrForgotten) {
    Menu m;
    Button* pause = m.Add("Pause", {500.f, 300.f});
    m.engine.Step();
    m.Tap(KeyCode::Escape);
    EXPECT_TRUE(m.clicks.empty()) << "no shortcut yet";

    auto* k = pause->gameObject().AddComponent<KeyShortcut>();
    k->key = KeyCode::Escape;
    m.Tap(KeyCode::Escape);
    EXPECT_EQ(m.clicks, std::vector<std::string>{"Pause"});

    k->enabled = false;
    m.Tap(KeyCode::Escape);
    k->enabled = true;
    Destroy(&pause->gameObject());
    m.engine.Step();
    m.Tap(KeyCode::Escape);
    Button* resume = m.Add("Resume", {0.f, 0.f});
    resume->gameObject().AddComponent<KeyShortcut>()->key = KeyCode::Escape;
    m.Tap(KeyCode::Escape);
    EXPECT_EQ(m.clicks, (std::vector<std::string>{"Pause", "Resume"}));
}

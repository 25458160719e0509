/*
 * Tests the UI widgets by building small object trees in code and calling the widgets directly,
 * with no window and no pointer events. Each test makes an Engine before its objects. Where events
 * matter, listeners record what they receive, so a missing or surplus notification shows up as
 * well as a wrong value. The button and canvas tests share one rig whose button sits below both a
 * canvas and a group, so a change made higher up can be checked at the bottom.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {
// Canvas "HUD" > Panel (with a CanvasGroup) > Button (with an Image and a "Label" text).
struct ButtonRig {
    Canvas* canvas;
    CanvasGroup* group;
    RectTransform* panel;
    Button* button;
    Text* label;
    int clicks = 0;

    ButtonRig() {
        auto* root = RectTransform::CreateObject("HUD");
        canvas = root->gameObject().AddComponent<Canvas>();
        panel = RectTransform::CreateObject("Panel", &root->transform());
        group = panel->gameObject().AddComponent<CanvasGroup>();
        auto* b = RectTransform::CreateObject("Pause", &panel->transform());
        b->gameObject().AddComponent<Image>();
        button = b->gameObject().AddComponent<Button>();
        label = RectTransform::CreateObject("Label", &b->transform())
                    ->gameObject()
                    .AddComponent<Text>();
        label->text = "Pause";
        // The lambda keeps this rig's address, so the rig must stay where it was built; a copy's
        // button would still count on the original.
        button->onClick.AddListener([this] { ++clicks; });
    }
};
} // namespace

TEST(Button, ClickRunsListenersOnlyWhenTheButtonCanTakeInput) {
    struct Case {
        const char* name;
        std::function<void(ButtonRig&)> setup;
        // Listener calls expected from one Click(), 0 or 1; the loop also derives the expected
        // return value from it.
        int clicks;
    };
    const std::vector<Case> cases = {
        {"ready", [](ButtonRig&) {}, 1},
        {"not interactable", [](ButtonRig& r) { r.button->interactable = false; }, 0},
        {"object inactive", [](ButtonRig& r) { r.button->gameObject().SetActive(false); }, 0},
        {"parent inactive", [](ButtonRig& r) { r.panel->gameObject().SetActive(false); }, 0},
        {"component disabled", [](ButtonRig& r) { r.button->enabled = false; }, 0},
        {"group locked", [](ButtonRig& r) { r.group->interactable = false; }, 0},
        {"locked group disabled",
         [](ButtonRig& r) {
             // The lock is left on, so only the group's disabled state can let the click through.
             r.group->interactable = false;
             r.group->enabled = false;
         },
         1},
        {"inner group ignores a locked parent",
         [](ButtonRig& r) {
             // The panel's group stays locked; the button's own group cuts it off from that lock.
             r.group->interactable = false;
             auto* inner = r.button->gameObject().AddComponent<CanvasGroup>();
             inner->ignoreParentGroups = true;
         },
         1},
        {"inner group locks",
         [](ButtonRig& r) {
             // Here the panel's group still allows input, so a lock on the button's own object is
             // enough to refuse it.
             r.button->gameObject().AddComponent<CanvasGroup>()->interactable = false;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and rig for each case keep switched-off flags and counted clicks from
        // leaking into the next.
        Engine engine;
        ButtonRig rig;
        c.setup(rig);
        EXPECT_EQ(rig.button->Click(), c.clicks == 1);
        EXPECT_EQ(rig.clicks, c.clicks);
        // Only the two answers together are checked, so a failing case does not tell which of them
        // was wrong.
        EXPECT_EQ(rig.button->IsInteractable() && rig.button->isActiveAndEnabled(), c.clicks == 1);
    }
}

TEST(Button, ThrowingListenerIsLoggedAndLaterClicksStillWork) {
    Engine engine;
    ButtonRig rig;
    rig.button->onClick.AddListener([] { throw std::runtime_error("no save panel"); });
    EXPECT_TRUE(rig.button->Click());
    EXPECT_EQ(rig.clicks, 1);
    ASSERT_EQ(engine.log().Errors().size(), 1u);
    // The log entry must name the event and carry the exception's own message.
    EXPECT_NE(engine.log().Errors()[0].find("onClick"), std::string::npos);
    EXPECT_NE(engine.log().Errors()[0].find("no save panel"), std::string::npos);
    rig.button->Click();
    EXPECT_EQ(rig.clicks, 2);
}

TEST(Button, DisabledTintFollowsInteractableAndGroups) {
    Engine engine;
    ButtonRig rig;
    // The rig never assigns targetGraphic: the button is expected to find the Image on its own
    // object, which the rig adds before the Button.
    EXPECT_EQ(rig.button->targetGraphic.get(), rig.button->GetComponent<Image>());
    EXPECT_EQ(rig.button->CurrentTint(), rig.button->colors.normalColor);
    rig.group->interactable = false;
    EXPECT_EQ(rig.button->CurrentTint(), rig.button->colors.disabledColor);
}

TEST(Canvas, HidingByDisablingTheCanvasOrDeactivatingItsObject) {
    Engine engine;
    ButtonRig rig;
    EXPECT_TRUE(rig.label->isShown());
    rig.canvas->enabled = false;
    EXPECT_FALSE(rig.label->isShown());
    rig.canvas->enabled = true;
    // The canvas was enabled again first, so that deactivating its object is the only thing hiding
    // the label.
    rig.canvas->gameObject().SetActive(false);
    EXPECT_FALSE(rig.label->isShown());
    rig.canvas->gameObject().SetActive(true);
    // A nested canvas is hidden with the one above it.
    auto* nested = rig.panel->gameObject().AddComponent<Canvas>();
    EXPECT_TRUE(rig.label->isShown());
    rig.canvas->enabled = false;
    EXPECT_FALSE(rig.label->isShown());
    EXPECT_FALSE(nested->isShown());
    // Being shown depends on the canvases above, while this reports the nested canvas's own state,
    // which nobody changed.
    EXPECT_TRUE(nested->isActiveAndEnabled());
}

TEST(Slider, ClampsRoundsAndNotifiesOncePerRealChange) {
    Engine engine;
    auto* slider = RectTransform::CreateObject("Bar")->gameObject().AddComponent<Slider>();
    slider->minValue = 0.f;
    slider->maxValue = 6.f;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->SetValue(1.4f);
    EXPECT_FLOAT_EQ(slider->value(), 1.4f);
    slider->SetValue(1.4f); // no change, no call
    slider->SetValue(9.f);  // above the maximum: the maximum
    EXPECT_FLOAT_EQ(slider->value(), 6.f);
    slider->SetValue(7.f); // still the maximum: no call
    slider->SetValue(-3.f);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    slider->SetValue(std::numeric_limits<float>::quiet_NaN()); // ignored
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    slider->SetValueWithoutNotify(3.f);
    EXPECT_FLOAT_EQ(slider->value(), 3.f);
    // Six SetValue calls give three notifications: the repeated 1.4, the 7 clamped to the 6
    // already held, and NaN add none. SetValueWithoutNotify(3) is silent too.
    EXPECT_EQ(seen, (std::vector<float>{1.4f, 6.f, 0.f}));

    slider->wholeNumbers = true;
    seen.clear();
    // The slider holds 3 here, and the results 2, 3, 2, 4 each differ from the value before, so
    // all four calls notify.
    for (float v : {2.4f, 2.6f, 2.5f, 3.5f})
        slider->SetValue(v);
    // Halves round to even, as the platform's rounding does.
    EXPECT_EQ(seen, (std::vector<float>{2.f, 3.f, 2.f, 4.f}));

    // A narrower range re-clamps the value as read.
    slider->maxValue = 1.f;
    // The slider held 4 and no SetValue follows the new maximum, so the getter itself must clamp;
    // normalized, 1 in the range 0 to 1 is 1.
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
}

TEST(Slider, FillFollowsTheValue) {
    Engine engine;
    auto* rt = RectTransform::CreateObject("Bar");
    auto* fill = RectTransform::CreateObject("Fill", &rt->transform());
    // Stretched anchors with a zero sizeDelta make the fill exactly as large as the part of the
    // bar its anchors span.
    fill->anchorMin = {0.f, 0.f};
    fill->anchorMax = {1.f, 1.f};
    fill->sizeDelta = {0.f, 0.f};
    auto* slider = rt->gameObject().AddComponent<Slider>();
    slider->fillRect = fill;
    slider->maxValue = 4.f;
    slider->SetValue(1.f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    // The bar keeps its default width, 100 by these numbers: 0.25 x 100 = 25, and from a left edge
    // at -50 the fill's centre lies at -37.5.
    EXPECT_FLOAT_EQ(fill->rect().width, 25.f);
    // The fill keeps its anchored position, so it stays pinned to the left edge.
    EXPECT_FLOAT_EQ(fill->localPosition().x, -50.f + 12.5f);
}

TEST(Toggle, ClickFlipsAndNotifiesOnChangeOnly) {
    Engine engine;
    auto* go = &RectTransform::CreateObject("Sound")->gameObject();
    auto* check =
        RectTransform::CreateObject("Check", &go->transform())->gameObject().AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A new toggle starts on, so the first click turns it off and hides the check mark through its
    // alpha.
    EXPECT_TRUE(toggle->Click());
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FLOAT_EQ(check->canvasAlpha, 0.f);
    toggle->SetIsOn(false); // unchanged
    toggle->interactable = false;
    EXPECT_FALSE(toggle->Click());
    // Neither the missing notification nor interactable being false stops code from setting the
    // state, and the graphic still follows.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_FLOAT_EQ(check->canvasAlpha, 1.f);
    EXPECT_EQ(seen, (std::vector<bool>{false}));
}

TEST(Image, FillAmountIsKeptWithinZeroAndOne) {
    Engine engine;
    auto* image = RectTransform::CreateObject("HpBar")->gameObject().AddComponent<Image>();
    image->type = Image::Type::Filled;
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN needs care of its own: its comparisons are false, so std::clamp would hand it back
    // instead of giving 0.
    const std::vector<std::pair<float, float>> cases = {{0.25f, 0.25f}, {1.5f, 1.f}, {-0.2f, 0.f},
                                                        {inf, 1.f},     {-inf, 0.f}, {nan, 0.f}};
    for (auto [in, out] : cases) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->fillAmount(), out) << "input " << in;
    }
}

TEST(InputField, TypingNeedsFocusAndRespectsTheLimit) {
    Engine engine;
    auto* go = &RectTransform::CreateObject("Name")->gameObject();
    auto* label =
        RectTransform::CreateObject("Text", &go->transform())->gameObject().AddComponent<Text>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->characterLimit = 4;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });

    EXPECT_FALSE(field->TypeText("x")); // not focused
    field->ActivateInputField();
    // The literal is split because a hex escape takes in every hex digit after it, and the "d"
    // would join \xA9. The limit counts characters, not bytes: the kept text is 4 characters in 5
    // bytes.
    EXPECT_TRUE(field->TypeText("Zav\xC3\xA9"
                                "do")); // "Zavédo": 4 characters are kept
    EXPECT_EQ(field->text(), "Zav\xC3\xA9");
    // One backspace removes both bytes of the accented letter, never half of it.
    EXPECT_TRUE(field->TypeText("\b"));
    EXPECT_EQ(label->text, "Zav");
    field->DeactivateInputField();
    // One notification per accepted TypeText call, not per character; the "x" typed without focus
    // left no trace.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zav\xC3\xA9", "Zav"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Zav"}));
}

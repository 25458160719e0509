#include "engine/ui/UiOverlay.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
Text* Label(const char* name, Transform* parent, std::string text) {
    RectTransform* rt = RectTransform::CreateObject(name, parent);
    auto* label = rt->gameObject().AddComponent<Text>();
    label->text = std::move(text);
    return label;
}
} // namespace

TEST(UiOverlay, DrawsShownTextsInDrawingOrderWithoutRichTextTags) {
    Engine engine;
    RectTransform* root = RectTransform::CreateObject("Canvas");
    auto* canvas = root->gameObject().AddComponent<Canvas>();
    canvas->FitToScreen(1280.f, 720.f);
    RectTransform* top = RectTransform::CreateObject("Top");
    top->gameObject().AddComponent<Canvas>()->sortingOrder = 5;
    Label("Over", &top->transform(), "over everything");
    Label("Title", &root->transform(), "<b>Field</b> <color=#ff0000>Ops</color> <3");
    Text* hidden = Label("Hidden", &root->transform(), "hidden");
    hidden->gameObject().SetActive(false);
    Label("Empty", &root->transform(), "");
    Label("Ammo", &root->transform(), "<i>9</i>");

    engine.Step();
    const std::vector<std::string> expected{"Field Ops <3", "9", "over everything"};
    EXPECT_EQ(RenderWorld::Current().nullBackend()->lastFrame().texts, expected);

    canvas->enabled = false;
    engine.Step();
    EXPECT_EQ(RenderWorld::Current().nullBackend()->lastFrame().texts,
              std::vector<std::string>{"over everything"});
}

// The overlay keeps what it gathered between frames: every change that moves, hides or adds a
// graphic shows on the very next frame, in the order a fresh gathering would give.
TEST(UiOverlay, ChangesAfterTheFirstFrameAreDrawnInOrderOnTheNextFrame) {
    Engine engine;
    RectTransform* root = RectTransform::CreateObject("Canvas");
    auto* canvas = root->gameObject().AddComponent<Canvas>();
    canvas->FitToScreen(1280.f, 720.f);
    RectTransform* left = RectTransform::CreateObject("Left", &root->transform());
    RectTransform* right = RectTransform::CreateObject("Right", &root->transform());
    Label("A", &left->transform(), "a");
    Text* b = Label("B", &left->transform(), "b");
    Label("C", &right->transform(), "c");
    auto* backdrop = right->gameObject().AddComponent<Image>();
    RectTransform* top = RectTransform::CreateObject("Top");
    auto* topCanvas = top->gameObject().AddComponent<Canvas>();
    topCanvas->sortingOrder = 1;
    Label("T", &top->transform(), "t");
    auto frame = [&] {
        engine.Step();
        return RenderWorld::Current().nullBackend()->lastFrame();
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(frame().texts, (Texts{"a", "b", "c", "t"}));
    EXPECT_EQ(frame().quads, 1);

    // A new button with its label, under the left panel: drawn between b and c.
    RectTransform* button = RectTransform::CreateObject("Go", &left->transform());
    button->gameObject().AddComponent<Image>();
    button->gameObject().AddComponent<Button>();
    Label("Label", &button->transform(), "go");
    EXPECT_EQ(frame().texts, (Texts{"a", "b", "go", "c", "t"}));
    EXPECT_EQ(frame().quads, 2);

    // The backdrop image disabled: not drawn; enabled again: drawn.
    backdrop->enabled = false;
    EXPECT_EQ(frame().quads, 1);
    backdrop->enabled = true;
    EXPECT_EQ(frame().quads, 2);

    // b reparented under the right panel, after c.
    b->transform().SetParent(&right->transform());
    EXPECT_EQ(frame().texts, (Texts{"a", "go", "c", "b", "t"}));
    // The right panel moved before the left one.
    right->transform().SetAsFirstSibling();
    EXPECT_EQ(frame().texts, (Texts{"c", "b", "a", "go", "t"}));
    // The top canvas sorted below the other one.
    topCanvas->sortingOrder = -1;
    EXPECT_EQ(frame().texts, (Texts{"t", "c", "b", "a", "go"}));
    // The left panel deactivated, then a canvas group without alpha over the right panel.
    left->gameObject().SetActive(false);
    EXPECT_EQ(frame().texts, (Texts{"t", "c", "b"}));
    right->gameObject().AddComponent<CanvasGroup>()->alpha = 0.f;
    EXPECT_EQ(frame().texts, (Texts{"t"}));
    // Destroyed: the top canvas's label.
    DestroyImmediate(&top->transform().GetChild(0).gameObject());
    EXPECT_EQ(frame().texts, Texts{});
}

// A nested canvas draws with its root's sorting order unless it overrides it, and with its root's
// render mode: changing either setting (no object changes) reorders or hides on the next frame.
TEST(UiOverlay, NestedCanvasesFollowTheSortingAndModeOfTheirRoot) {
    Engine engine;
    RectTransform* root = RectTransform::CreateObject("Root");
    auto* rootCanvas = root->gameObject().AddComponent<Canvas>();
    rootCanvas->FitToScreen(1280.f, 720.f);
    RectTransform* nested = RectTransform::CreateObject("Nested", &root->transform());
    auto* nestedCanvas = nested->gameObject().AddComponent<Canvas>();
    nestedCanvas->sortingOrder = 5;
    Label("N", &nested->transform(), "n");
    Label("R", &root->transform(), "r");
    RectTransform* side = RectTransform::CreateObject("Side");
    side->gameObject().AddComponent<Canvas>()->sortingOrder = 1;
    Label("S", &side->transform(), "s");
    auto texts = [&] {
        engine.Step();
        return RenderWorld::Current().nullBackend()->lastFrame().texts;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(texts(), (Texts{"n", "r", "s"})) << "the nested canvas sorts at its root's 0";
    nestedCanvas->overrideSorting = true;
    EXPECT_EQ(texts(), (Texts{"r", "s", "n"})) << "its own 5";
    nestedCanvas->overrideSorting = false;
    rootCanvas->sortingOrder = 2;
    EXPECT_EQ(texts(), (Texts{"s", "n", "r"})) << "its root's 2";
    rootCanvas->renderMode = RenderMode::WorldSpace;
    EXPECT_EQ(texts(), (Texts{"s"})) << "world-space canvases are not drawn on the screen";
    rootCanvas->renderMode = RenderMode::ScreenSpaceOverlay;
    EXPECT_EQ(texts(), (Texts{"s", "n", "r"}));
}

// The null backend keeps its label strings from frame to frame: what it records must still be
// each frame's own texts, whatever they were two frames before.
TEST(UiOverlay, RecordedLabelsFollowEveryChangeOfTheirText) {
    Engine engine;
    RectTransform* root = RectTransform::CreateObject("Canvas");
    root->gameObject().AddComponent<Canvas>()->FitToScreen(1280.f, 720.f);
    Text* ammo = Label("Ammo", &root->transform(), "");
    Text* kills = Label("Kills", &root->transform(), "kills");
    using Texts = std::vector<std::string>;
    const std::pair<const char*, Texts> frames[] = {
        {"12", {"12", "kills"}},   {"12", {"12", "kills"}},   {"13", {"13", "kills"}},
        {"9", {"9", "kills"}},     {"100", {"100", "kills"}}, {"", {"kills"}},
        {"100", {"100", "kills"}},
    };
    for (const auto& [shown, expected] : frames) {
        ammo->text = shown;
        engine.Step();
        EXPECT_EQ(RenderWorld::Current().nullBackend()->lastFrame().texts, expected) << shown;
    }
    kills->text = "killz";
    engine.Step();
    EXPECT_EQ(RenderWorld::Current().nullBackend()->lastFrame().texts, (Texts{"100", "killz"}));
}

namespace {
// Keeps the colours of the quads drawn, in order.
struct QuadColours : NullRenderBackend {
    std::vector<Color> colours;
    void DrawQuad(const QuadDraw& quad) override {
        colours.push_back(quad.color);
        NullRenderBackend::DrawQuad(quad);
    }
};
} // namespace

// A button is drawn in its disabled tint when it, or a canvas group that reaches it, does not
// allow interaction: the nearest group that ignores its parents ends the climb.
TEST(UiOverlay, ButtonsAreTintedDisabledWhereTheirCanvasGroupsForbidInteraction) {
    Engine engine;
    RectTransform* root = RectTransform::CreateObject("Canvas");
    root->gameObject().AddComponent<Canvas>()->FitToScreen(1280.f, 720.f);
    RectTransform* panel = RectTransform::CreateObject("Panel", &root->transform());
    RectTransform* row = RectTransform::CreateObject("Row", &panel->transform());
    RectTransform* go = RectTransform::CreateObject("Go", &row->transform());
    go->gameObject().AddComponent<Image>();
    auto* button = go->gameObject().AddComponent<Button>();
    button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    auto* outer = panel->gameObject().AddComponent<CanvasGroup>();
    auto* inner = row->gameObject().AddComponent<CanvasGroup>();
    engine.Step();
    auto* overlay = engine.FindService<UiOverlay>();
    ASSERT_NE(overlay, nullptr);

    const Color normal = Color::white(), disabled{0.5f, 0.5f, 0.5f, 0.5f};
    struct Case {
        const char* what;
        bool buttonOn, outerOn, outerEnabled, innerOn, innerIgnoresParents;
        Color drawn;
    };
    const Case cases[] = {
        {"all allow", true, true, true, true, false, normal},
        {"button not interactable", false, true, true, true, false, disabled},
        {"outer group forbids", true, false, true, true, false, disabled},
        {"outer group forbids but is switched off", true, false, false, true, false, normal},
        {"inner group ignores the outer one", true, false, true, true, true, normal},
        {"inner group forbids and ignores the outer one", true, true, true, false, true, disabled},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        button->interactable = k.buttonOn;
        outer->interactable = k.outerOn;
        outer->enabled = k.outerEnabled;
        inner->interactable = k.innerOn;
        inner->ignoreParentGroups = k.innerIgnoresParents;
        engine.Step();
        QuadColours backend;
        overlay->DrawOverlay(backend);
        ASSERT_EQ(backend.colours.size(), 1u);
        const Color c = backend.colours[0];
        EXPECT_FLOAT_EQ(c.r, k.drawn.r);
        EXPECT_FLOAT_EQ(c.a, k.drawn.a);
        EXPECT_EQ(button->CurrentTint().r, k.drawn.r) << "as the button itself reports";
    }
}

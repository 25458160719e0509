#include "engine/ui/UiOverlay.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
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

    engine.Step();
    const std::vector<std::string> expected{"Field Ops <3", "over everything"};
    EXPECT_EQ(RenderWorld::Current().nullBackend()->lastFrame().texts, expected);

    canvas->enabled = false;
    engine.Step();
    EXPECT_EQ(RenderWorld::Current().nullBackend()->lastFrame().texts,
              std::vector<std::string>{"over everything"});
}

/*
 * Checks the arithmetic of UI layout: how layout groups place their children, how anchors, pivot
 * and size give a rectangle, and how a canvas follows the window size. The tests build small trees
 * of RectTransforms, let Step or Rebuild arrange them, then compare edges and corners with values
 * worked out by hand. Positions are relative to the parent's pivot with y pointing up, so a
 * centred 300 x 100 group runs from -150 to 150 and from -50 to 50. The corner and scaler tests
 * also change one thing at a time, to show that results are recomputed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {
// A 300 x 100 row with four 50 x 40 children; the third starts inactive.
struct Row {
    RectTransform* group;
    std::vector<RectTransform*> items;
    // The vertical form swaps the sizes: a 100 x 300 column with children 40 wide and 50 high.
    explicit Row(bool vertical = false) {
        group = RectTransform::CreateObject("Row");
        group->sizeDelta = vertical ? Vector2(100.f, 300.f) : Vector2(300.f, 100.f);
        for (int i = 0; i < 4; ++i) {
            // The last argument is the active flag, so just the item at index 2 starts inactive.
            auto* item = RectTransform::CreateObject("Item", &group->transform(), i != 2);
            item->sizeDelta = vertical ? Vector2(40.f, 50.f) : Vector2(50.f, 40.f);
            items.push_back(item);
        }
    }
};

// Left edges of the children's rectangles in the group's space.
float Left(const RectTransform& rt) {
    // The local position places the pivot, and rect() is measured from that pivot, so the sum is
    // the edge. For a centred 50-wide item at x = -120, -120 - 25 = -145.
    return rt.localPosition().x + rt.rect().xMin();
}
// The upper edge, found the same way. yMax is the top because y points up.
float Top(const RectTransform& rt) {
    return rt.localPosition().y + rt.rect().yMax();
}
} // namespace

TEST(HorizontalLayoutGroup, PacksActiveChildrenLeftToRightWithSpacingAndPadding) {
    Engine engine;
    Row row;
    auto* layout = row.group->gameObject().AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10.f;
    layout->padding.left = 5;
    layout->padding.top = 8;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    engine.Step(); // arranged after Update

    // The group spans -150..150 and -50..50; the inactive child takes no room.
    EXPECT_FLOAT_EQ(Left(*row.items[0]), -145.f);
    // The first item starts at -150 + 5 = -145. Each next one is 50 + 10 = 60 further on, so the
    // item at index 3 takes the third place at -25.
    EXPECT_FLOAT_EQ(Left(*row.items[1]), -85.f);
    EXPECT_FLOAT_EQ(Left(*row.items[3]), -25.f);
    for (int i : {0, 1, 3}) {
        // The top padding counts down from the upper edge: 50 - 8 = 42.
        EXPECT_FLOAT_EQ(Top(*row.items[i]), 42.f) << i;
        EXPECT_EQ(row.items[i]->sizeDelta, Vector2(50.f, 40.f));
    }
    // The expected value is measured from the group's top-left corner to the item's centre: 5 + 25
    // = 30 across and -(8 + 20) = -28 down. So the group also re-anchors its children to that
    // corner.
    EXPECT_EQ(row.items[0]->anchoredPosition(), Vector2(30.f, -28.f));

    // Activating the third child re-flows the row on the next frame.
    row.items[2]->gameObject().SetActive(true);
    engine.Step();
    // The new item takes the place at -25 and the last one moves 60 further, to 35.
    EXPECT_FLOAT_EQ(Left(*row.items[2]), -25.f);
    EXPECT_FLOAT_EQ(Left(*row.items[3]), 35.f);
}

TEST(HorizontalLayoutGroup, AlignmentAndExpansion) {
    Engine engine;
    Row row;
    row.items[2]->gameObject().SetActive(true);
    auto* layout = row.group->gameObject().AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 10.f;

    // Without expansion the 230-wide line is centred: 35 spare on each side.
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Rebuild arranges at once, so no frame has to be stepped.
    layout->Rebuild();
    // Four items of 50 and three gaps of 10 make 230. The remaining 70 is split in two, so the
    // line starts at -150 + 35 = -115.
    EXPECT_FLOAT_EQ(Left(*row.items[0]), -150.f + 35.f);
    // A 40-high item centred in the group runs from -20 to 20.
    EXPECT_FLOAT_EQ(Top(*row.items[0]), 20.f);

    // Controlled and expanded: four equal cells of (300 - 30) / 4 and the full height.
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = layout->childForceExpandHeight = true;
    layout->Rebuild();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(row.items[i]->sizeDelta.x, 67.5f) << i;
        EXPECT_FLOAT_EQ(row.items[i]->sizeDelta.y, 100.f) << i;
        // Cells repeat every 67.5 + 10 = 77.5, so the last starts at 82.5 and ends exactly on the
        // right edge at 150.
        EXPECT_FLOAT_EQ(Left(*row.items[i]), -150.f + i * 77.5f) << i;
    }

    // A child may opt out.
    row.items[1]->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    layout->Rebuild();
    // With one child left out, three cells share the width less two gaps: 280 / 3, about 93.3.
    EXPECT_FLOAT_EQ(row.items[0]->sizeDelta.x, (300.f - 20.f) / 3.f);
}

TEST(VerticalLayoutGroup, StacksTopToBottom) {
    Engine engine;
    Row column(true);
    auto* layout = column.group->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->spacing = 4.f;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    layout->Rebuild();
    EXPECT_FLOAT_EQ(Top(*column.items[0]), 150.f);
    // Each item takes 50 and the gap 4, so the tops go 150, 96, 42. The inactive item at index 2
    // is skipped, and the one at index 3 takes the third place.
    EXPECT_FLOAT_EQ(Top(*column.items[1]), 96.f);
    EXPECT_FLOAT_EQ(Top(*column.items[3]), 42.f);
    // With the alignment left at its default, the items sit against the left edge.
    EXPECT_FLOAT_EQ(Left(*column.items[0]), -50.f);
}

TEST(RectTransform, AnchoredPositionIsMeasuredFromTheAnchors) {
    Engine engine;
    auto* canvasRect = RectTransform::CreateObject("HUD");
    auto* canvas = canvasRect->gameObject().AddComponent<Canvas>();
    canvas->FitToScreen(1280.f, 720.f);
    // Fitting puts the canvas's pivot, its centre, at the middle of the screen, so world
    // coordinates equal screen pixels.
    EXPECT_EQ(canvasRect->localPosition(), Vector3(640.f, 360.f, 0.f));

    // Pinned 20 px in from the top-right corner.
    auto* badge = RectTransform::CreateObject("Badge", &canvasRect->transform());
    badge->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    badge->pivot = {1.f, 1.f};
    badge->sizeDelta = {64.f, 32.f};
    badge->SetAnchoredPosition({-20.f, -20.f});
    // Seen from the canvas centre the top-right corner is (640, 360), and 20 less each way gives
    // (620, 340). With the pivot at (1, 1), that point is the badge's own corner.
    EXPECT_EQ(badge->localPosition(), Vector3(620.f, 340.f, 0.f));
    Vector3 corners[4];
    badge->GetWorldCorners(corners);
    EXPECT_EQ(corners[2], Vector3(1260.f, 700.f, 0.f)); // top-right, in screen pixels

    // Stretched across the bottom: the width follows the parent.
    auto* strip = RectTransform::CreateObject("Strip", &canvasRect->transform());
    strip->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    strip->sizeDelta = {-40.f, 50.f};
    // With the anchors apart, sizeDelta is added to the distance between them: 1280 - 40 = 1240.
    EXPECT_FLOAT_EQ(strip->rect().width, 1240.f);
    // Axis 0 is the horizontal one. The anchors stay put, so the wanted width becomes a sizeDelta
    // of 600 - 1280 = -680.
    strip->SetSizeWithCurrentAnchors(0, 600.f);
    EXPECT_FLOAT_EQ(strip->sizeDelta.x, -680.f);

    // A new screen size keeps both where their anchors put them.
    canvas->FitToScreen(800.f, 600.f);
    badge->GetWorldCorners(corners);
    // The same 20 px inset at the new size: 800 - 20 and 600 - 20.
    EXPECT_EQ(corners[2], Vector3(780.f, 580.f, 0.f));
    EXPECT_FLOAT_EQ(strip->rect().width, 800.f - 680.f);

    Screen::SetResolution(1024, 768, true);
    // Without arguments the size comes from Screen.
    canvas->FitToScreen();
    EXPECT_EQ(canvasRect->sizeDelta, Vector2(1024.f, 768.f));
}

// Rectangles and world corners follow every change of the settings and placements above them,
// read after reads (nothing kept from before a change may show).
TEST(RectTransform, CornersFollowChangesOfTheParentsAboveThem) {
    Engine engine;
    auto* screen = RectTransform::CreateObject("HUD");
    screen->sizeDelta = {800.f, 600.f};
    screen->SetLocalPosition({400.f, 300.f, 0.f});
    auto* panel = RectTransform::CreateObject("Panel", &screen->transform());
    panel->SetAnchors({0.f, 0.f}, {1.f, 1.f}); // stretched over the whole screen
    panel->sizeDelta = {0.f, 0.f};
    auto* badge = RectTransform::CreateObject("Badge", &panel->transform());
    badge->sizeDelta = {100.f, 50.f};
    // Flattens the bottom-left and top-right corners, entries 0 and 2, into one list, enough to
    // describe a rectangle that is not rotated.
    auto bottomLeftTopRight = [](const RectTransform* rt) {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        return std::vector<float>{c[0].x, c[0].y, c[2].x, c[2].y};
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<float> panel, badge;
    };
    // The cases build on each other: each change applies to the state the previous one left, so
    // they cannot be reordered or dropped without working out the later numbers again.
    const Case cases[] = {
        {"as built", [] {}, {0, 0, 800, 600}, {350, 275, 450, 325}},
        {"screen widened",
         [&] {
             // The screen grows around its centred pivot at x = 400, so it now runs from -100 to
             // 900. The badge, pinned to the centre, stays where it was.
             screen->sizeDelta = {1000.f, 600.f};
         },
         {-100, 0, 900, 600},
         {350, 275, 450, 325}},
        {"screen moved",
         [&] {
             screen->SetLocalPosition({500.f, 300.f, 0.f});
         },
         {0, 0, 1000, 600},
         {450, 275, 550, 325}},
        {"screen scaled",
         [&] {
             // Halving 1000 x 600 around (500, 300) gives 250..750 by 150..450, and the 100 x 50
             // badge shrinks to 50 x 25.
             screen->transform().SetLocalScale({0.5f, 0.5f, 1.f});
         },
         {250, 150, 750, 450},
         {475, 287.5f, 525, 312.5f}},
        {"panel on the left half",
         [&] {
             // The panel keeps the left half, 250..500, and the badge follows its new centre, 375.
             panel->SetAnchors({0.f, 0.f}, {0.5f, 1.f});
         },
         {250, 150, 500, 450},
         {350, 287.5f, 400, 312.5f}},
        {"badge resized",
         [&] {
             badge->sizeDelta = {20.f, 20.f};
         },
         {250, 150, 500, 450},
         {370, 295, 380, 305}},
        {"badge pivot at its corner",
         [&] {
             // The pivot stays at (375, 300), and the 10 x 10 badge now extends right and up from
             // it instead of around it.
             badge->pivot = {0.f, 0.f};
         },
         {250, 150, 500, 450},
         {375, 300, 385, 310}},
        {"badge stretched over the panel",
         [&] {
             // Written directly, the anchors change the size but leave the pivot at (375, 300).
             // The badge is now the parent's 500 x 600 plus its own 20 x 20, or 260 x 310 after
             // the half scale.
             badge->anchorMin = {0.f, 0.f};
             badge->anchorMax = {1.f, 1.f};
         },
         {250, 150, 500, 450},
         {375, 300, 635, 610}},
        {"panel narrowed under the stretched badge",
         [&] {
             // In local units the panel narrows to 500 - 100 = 400, or 200 on screen. The badge
             // must follow although nothing on it changed: 420 * 0.5 = 210, so it ends at 585.
             panel->sizeDelta = {-100.f, 0.f};
         },
         {275, 150, 475, 450},
         {375, 300, 585, 610}},
        {"badge pinned again",
         [&] {
             panel->sizeDelta = {0.f, 0.f};
             badge->anchorMin = badge->anchorMax = {0.5f, 0.5f};
         },
         {250, 150, 500, 450},
         {375, 300, 385, 310}},
        {"screen's rectangle removed",
         [&] { DestroyImmediate(screen); },
         {375, 300, 375, 300},
         {375, 300, 385, 310}},
        {"panel moved under another rectangle",
         [&] {
             auto* side = RectTransform::CreateObject("Side");
             side->sizeDelta = {200.f, 100.f};
             side->SetLocalPosition({100.f, 50.f, 0.f});
             // Passing false keeps the panel's local values, so its x of -250 is now counted from
             // the side's centre: 100 - 250 = -150. Half of 200 makes it 100 wide, and without the
             // old half scale the badge is 20 x 20 again.
             panel->transform().SetParent(&side->transform(), false);
         },
         {-200, 0, -100, 100},
         {-150, 50, -130, 70}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        (void)bottomLeftTopRight(badge); // fill in whatever is kept before the change
        k.change();
        EXPECT_EQ(bottomLeftTopRight(panel), k.panel);
        EXPECT_EQ(bottomLeftTopRight(badge), k.badge);
        const Rect bounds = badge->worldBounds();
        EXPECT_EQ((std::vector<float>{bounds.xMin(), bounds.yMin(), bounds.xMax(), bounds.yMax()}),
                  k.badge)
            << "the screen rectangle the overlay draws";
    }
}

TEST(CanvasScaler, ScalesALayoutMadeForTheReferenceResolutionToTheWindow) {
    Engine engine;
    Screen::SetResolution(1280, 720, false);
    // Created inactive, so the canvas and scaler are fully set up before they first become active
    // below.
    auto* canvasRect = RectTransform::CreateObject("Menu", nullptr, false);
    canvasRect->gameObject().AddComponent<Canvas>();
    auto* scaler = canvasRect->gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.f, 720.f};
    scaler->matchWidthOrHeight = 0.5f;
    canvasRect->gameObject().SetActive(true);
    // 100 x 50, pinned 10 units in from the top-right corner.
    auto* badge = RectTransform::CreateObject("Badge", &canvasRect->transform());
    badge->SetAnchors({1.f, 1.f}, {1.f, 1.f});
    badge->pivot = {1.f, 1.f};
    badge->sizeDelta = {100.f, 50.f};
    badge->SetAnchoredPosition({-10.f, -10.f});
    // Returns the bottom-left and top-right corners, dropping z.
    auto corners = [&] {
        Vector3 c[4];
        badge->GetWorldCorners(c);
        return std::pair(Vector2(c[0]), Vector2(c[2]));
    };
    engine.Step();
    EXPECT_EQ(corners().second, Vector2(1270.f, 710.f)) << "the reference size: as laid out";

    // A window half as large again shows everything half as large again, in the same place.
    Screen::SetResolution(1920, 1080, false);
    engine.Step();
    // The scale is 1920 / 1280 = 1.5, so the 10-unit inset becomes 15 pixels and the badge 150 x
    // 75.
    EXPECT_EQ(corners().second, Vector2(1905.f, 1065.f));
    EXPECT_EQ(corners().first, Vector2(1905.f - 150.f, 1065.f - 75.f));
    EXPECT_FLOAT_EQ(canvasRect->gameObject().GetComponent<Canvas>()->scaleFactor, 1.5f);

    // A wider window: matched between width and height, or by the smaller or larger ratio.
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match, scale;
    };
    using Mode = CanvasScaler::ScreenMatchMode;
    // For 2560 x 720 the width ratio is 2 and the height ratio 1. A match of 0.5 gives their
    // geometric mean, the square root of 2, not 1.5. Expand takes the smaller ratio and Shrink the
    // larger, each with a match value that would give the opposite answer if it were still used.
    for (const Case& c :
         {Case{Mode::MatchWidthOrHeight, 0.f, 2.f}, Case{Mode::MatchWidthOrHeight, 1.f, 1.f},
          Case{Mode::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)}, Case{Mode::Expand, 0.f, 1.f},
          Case{Mode::Shrink, 1.f, 2.f}}) {
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        // ScaleFor is given the size directly, so the window stays at 1920 x 1080 for the checks
        // below.
        EXPECT_FLOAT_EQ(scaler->ScaleFor(2560.f, 720.f), c.scale) << int(c.mode) << " " << c.match;
    }
    // Constant pixel size keeps one unit a pixel whatever the window.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    engine.Step();
    // At scale 1 the inset is 10 pixels again: 1920 - 10 and 1080 - 10, with the badge back at 100
    // x 50.
    EXPECT_EQ(corners().second, Vector2(1910.f, 1070.f));
    EXPECT_EQ(corners().first, Vector2(1810.f, 1020.f));

    // Whatever resizes or moves the canvas itself, with the screen and the settings as they
    // were, is undone on the next frame.
    const Canvas* canvas = canvasRect->gameObject().GetComponent<Canvas>();
    // Each entry upsets one property of the fitted canvas. The Step after it restores the fit, so
    // unlike the corner cases above these do not build on each other.
    const std::pair<const char*, std::function<void()>> disturbances[] = {
        {"resized",
         [&] {
             canvasRect->sizeDelta = {640.f, 360.f};
         }},
        {"pivot moved",
         [&] {
             canvasRect->pivot = {0.f, 0.f};
         }},
        {"anchors moved",
         [&] {
             canvasRect->anchorMin = canvasRect->anchorMax = {0.5f, 0.5f};
         }},
        {"scaled",
         [&] {
             canvasRect->transform().SetLocalScale({2.f, 2.f, 1.f});
         }},
        {"moved",
         [&] {
             canvasRect->SetLocalPosition({0.f, 0.f, 0.f});
         }},
    };
    for (const auto& [what, disturb] : disturbances) {
        SCOPED_TRACE(what);
        disturb();
        // Makes sure the disturbance really broke the fit. Without it, a change that IsFittedTo
        // overlooks would pass the check after Step with nothing repaired.
        ASSERT_FALSE(canvas->IsFittedTo(1920.f, 1080.f));
        engine.Step();
        EXPECT_TRUE(canvas->IsFittedTo(1920.f, 1080.f));
        EXPECT_EQ(canvasRect->sizeDelta, Vector2(1920.f, 1080.f));
        // Half of 1920 x 1080, which also shows that the pivot is back at the centre.
        EXPECT_EQ(canvasRect->transform().localPosition(), Vector3(960.f, 540.f, 0.f));
    }
}

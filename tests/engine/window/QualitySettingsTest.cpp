// The graphics quality switches acting on the OpenGL backend while the game runs: the sun's
// shadows, multisampling, the texture limit, vertical sync, the resolution and full screen.
#include "engine/render/QualitySettings.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>
#include "engine/render/EffectShaders.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/window/WindowFixture.h"

namespace {

float Brightness(const Color& c) {
    return (c.r + c.g + c.b) / 3.f;
}

// Pixels that are neither the background nor the shape's colour: the blended edges.
int EdgePixels(const Capture& c) {
    int n = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const Color p = c.Pixel(x, y);
            n += p.r > 0.1f && p.r < 0.9f ? 1 : 0;
        }
    return n;
}

class QualityTest : public WindowTest {
protected:
    // A white ground, a crate standing on it at the origin and the sun 45 degrees up in the
    // south, so the crate's shadow falls north of it (+Z). The camera looks straight down.
    void BuildYard() {
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<MeshFilter>()->sharedMesh = Mesh::GetBuiltin(PrimitiveType::Plane);
        ground->AddComponent<MeshRenderer>()->material()->color = Color::white();
        MakeCube({0.f, 0.5f, 0.f}, Color::white());
        crate = GameObject::Find("Cube")->GetComponent<MeshRenderer>();
        GameObject* sunObject = GameObject::Create("Sun");
        sunObject->transform().SetRotation(Euler(45.f, 0.f, 0.f));
        sun = sunObject->AddComponent<Light>();
        sun->type = LightType::Directional;
        sun->shadows = LightShadows::Soft;
        camera = MakeCamera(Color::black());
        camera->transform().SetPosition({0.f, 12.f, 0.f});
        camera->transform().SetRotation(Euler(90.f, 0.f, 0.f));
    }

    Color GroundAt(const Capture& frame, Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return frame.Pixel(int(p.x), int(p.y));
    }

    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer* crate = nullptr;
};

} // namespace

TEST_F(QualityTest, TheSunsShadowDarkensTheGroundBehindACasterOnlyWhenShadowsAreOn) {
    BuildYard();
    const Vector3 shaded{0.f, 0.f, 1.1f}; // between the crate's foot and its shadow's far end
    const Vector3 open{2.f, 0.f, 1.1f};

    struct Case {
        ShadowQuality quality;
        LightShadows light;
        bool castsCrate;
        bool shadow;
    };
    const Case cases[] = {
        {ShadowQuality::All, LightShadows::Soft, true, true},
        {ShadowQuality::HardOnly, LightShadows::Soft, true, true},
        {ShadowQuality::All, LightShadows::Hard, true, true},
        {ShadowQuality::Disable, LightShadows::Soft, true, false},
        {ShadowQuality::All, LightShadows::None, true, false},
        {ShadowQuality::All, LightShadows::Soft, false, false},
    };
    for (const Case& c : cases) {
        QualitySettings::SetShadows(c.quality);
        sun->shadows = c.light;
        crate->castShadows = c.castsCrate;
        const Capture& frame = Frame();
        const float lit = Brightness(GroundAt(frame, open));
        const float spot = Brightness(GroundAt(frame, shaded));
        SCOPED_TRACE(int(c.quality) * 10 + int(c.light));
        EXPECT_GT(lit, 0.8f) << "the open ground is in the sun";
        if (c.shadow) {
            EXPECT_LT(spot, 0.35f) << "only the ambient light reaches the shadow";
        } else {
            EXPECT_NEAR(spot, lit, 0.03f);
        }
    }

    // A ground that does not take shadows stays lit under the crate's.
    QualitySettings::SetShadows(ShadowQuality::All);
    sun->shadows = LightShadows::Soft;
    crate->castShadows = true;
    GameObject* ground = GameObject::Find("Ground");
    ground->GetComponent<MeshRenderer>()->receiveShadows = false;
    EXPECT_GT(Brightness(GroundAt(Frame(), shaded)), 0.8f);
}

TEST_F(QualityTest, SoftShadowsHaveABlurredEdgeAndHardOnesASharpOne) {
    BuildYard();
    // Across the shadow's far edge (z = 1.5) along one column of pixels.
    auto halfTones = [&] {
        const Capture& frame = Frame();
        int n = 0;
        for (float z = 1.0f; z < 2.0f; z += 0.01f) {
            const float b = Brightness(GroundAt(frame, {0.2f, 0.f, z}));
            n += b > 0.35f && b < 0.8f ? 1 : 0;
        }
        return n;
    };
    sun->shadows = LightShadows::Soft;
    QualitySettings::SetShadows(ShadowQuality::All);
    const int soft = halfTones();
    // "Hard only" turns the soft light's shadow hard.
    QualitySettings::SetShadows(ShadowQuality::HardOnly);
    const int hard = halfTones();
    EXPECT_GT(soft, 3);
    EXPECT_LT(hard, soft);
}

namespace {
class CopyEffect : public ImageEffect {
public:
    CopyEffect() : ImageEffect("") {}
};
} // namespace

TEST_F(QualityTest, MultisamplingSmoothsEdgesAndCanBeChangedWhileRunning) {
    Camera* first = MakeCamera(Color::black());
    MakeCube({0.f, 0.f, 4.f}, Color::red())->shader = "Unlit/Color";
    GameObject::Find("Cube")->transform().SetRotation(Euler(0.f, 0.f, 30.f));
    ASSERT_EQ(EdgePixels(Frame()), 0) << "one sample: every pixel is the crate's or the sky's";

    QualitySettings::SetAntiAliasing(4);
    const int smooth = EdgePixels(Frame());
    EXPECT_GT(smooth, 60) << "four samples blend the slanted edges";
    EXPECT_TRUE(Near(Frame().Pixel(160, 120), Color::red()));

    // Through the image effects' pictures too, and under a second camera that draws over the
    // first one's picture without clearing it.
    first->gameObject().AddComponent<CopyEffect>();
    EXPECT_NEAR(EdgePixels(Frame()), smooth, smooth / 10);
    Camera* overlay = MakeCamera(Color::black());
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->depth = 1.f;
    overlay->cullingMask = 0;
    const Capture& layered = Frame();
    EXPECT_NEAR(EdgePixels(layered), smooth, smooth / 10);
    EXPECT_TRUE(Near(layered.Pixel(160, 120), Color::red()));

    QualitySettings::SetAntiAliasing(0);
    EXPECT_EQ(EdgePixels(Frame()), 0);
}

TEST_F(QualityTest, TheTextureLimitDrawsTexturesAtAFractionOfTheirSize) {
    MakeCamera(Color::black());
    // A 4 x 4 checkerboard of black and white texels on a face filling the view.
    Material* face = MakeCube({0.f, 0.f, 1.f}, Color::white());
    face->shader = "Unlit/Texture";
    Texture2D board(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            board.SetPixel(x, y, (x + y) % 2 ? Color::white() : Color::black());
    board.Apply();
    board.filterMode = FilterMode::Point;
    face->mainTexture = &board;

    auto greys = [&] {
        const Capture& frame = Frame();
        int n = 0;
        for (int x = 20; x < 300; x += 10) {
            const float b = Brightness(frame.Pixel(x, 120));
            n += b > 0.3f && b < 0.7f ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(greys(), 0) << "full size: each texel black or white";
    QualitySettings::SetMasterTextureLimit(1);
    EXPECT_EQ(greys(), 28) << "half size: each 2 x 2 block averaged to grey";
    QualitySettings::SetMasterTextureLimit(0);
    EXPECT_EQ(greys(), 0);
}

TEST_F(QualityTest, VerticalSyncFollowsTheSetting) {
    // X's software driver has no swap control (SDL's offscreen driver has).
    if (SDL_GL_SetSwapInterval(1) != 0) GTEST_SKIP() << "no swap control: " << SDL_GetError();
    SDL_GL_SetSwapInterval(0);
    QualitySettings::SetVSyncCount(2);
    Frame();
    EXPECT_GE(SDL_GL_GetSwapInterval(), 1);
    QualitySettings::SetVSyncCount(1);
    Frame();
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
    QualitySettings::SetVSyncCount(0);
    Frame();
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
}

TEST_F(QualityTest, ResolutionAndFullScreenChangeTheWindowWhileRunning) {
    MakeCamera(Color::black());
    Screen::SetResolution(200, 150, false);
    const Capture& small = Frame();
    EXPECT_EQ(small.width, 200);
    EXPECT_EQ(small.height, 150);

    // Full screen takes the whole display (1280 x 720 on the test display).
    Screen::SetFullScreen(true);
    Frame();
    const Capture& full = Frame();
    EXPECT_EQ(full.width, 1280);
    EXPECT_EQ(full.height, 720);
    EXPECT_EQ(Screen::width(), 1280);
    // The sizes on offer are the display's modes (the test display has one).
    ASSERT_EQ(Screen::resolutions().size(), 1u);
    EXPECT_EQ(Screen::resolutions()[0].width, 1280);
    EXPECT_EQ(Screen::resolutions()[0].height, 720);

    // A full-screen size the display has no mode for gets the closest it has, and the screen
    // says what is shown.
    Screen::SetResolution(1024, 768, true);
    Frame();
    const Capture& chosen = Frame();
    EXPECT_EQ(Screen::width(), chosen.width);
    EXPECT_EQ(Screen::height(), chosen.height);
    EXPECT_TRUE(Screen::fullScreen());

    Screen::SetResolution(320, 240, false);
    Frame();
    const Capture& back = Frame();
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 240);
    EXPECT_FALSE(Screen::fullScreen());
}

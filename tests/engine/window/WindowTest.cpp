// The OpenGL backend and the window's event pump on a virtual display: frames are read back
// and checked pixel by pixel.
#include "engine/window/Window.h"
#include "engine/window/Audio.h"
#include "tests/engine/window/WindowFixture.h"

#include <SDL.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <memory>
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBindings.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectShaders.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST_F(WindowTest, DrawsLitMeshesOverTheBackgroundAndFadesThemAtTheFarClip) {
    const Color sky{0.2f, 0.4f, 0.8f, 1.f};
    Camera* camera = MakeCamera(sky);
    camera->farClipPlane = 50.f;
    MakeCube({0.f, 0.f, 5.f}, Color::red());
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    // Identity: the light travels along +Z, from behind the camera onto the cube's near face.

    const Capture& lit = Frame();
    ASSERT_EQ(lit.width, 320);
    ASSERT_EQ(lit.height, 240);
    EXPECT_TRUE(Near(lit.Pixel(2, 2), sky)) << "corner shows the background";
    const Color face = lit.Pixel(160, 120);
    EXPECT_TRUE(Reddish(face));
    EXPECT_GT(face.r, 0.9f) << "the face turned to the light is fully lit";

    // Lit from behind the cube, its near face gets only the ambient light.
    sun->transform().SetRotation(Euler(0.f, 180.f, 0.f));
    const Color dark = Frame().Pixel(160, 120);
    EXPECT_GT(dark.r, 0.1f);
    EXPECT_LT(dark.r, 0.4f);
    EXPECT_LT(dark.g, 0.05f);

    // A narrower field of view shows the same cube larger.
    sun->transform().SetRotation(Identity());
    const int wide = CountPixels(Frame(), Reddish);
    camera->fieldOfView = 30.f;
    const int narrow = CountPixels(Frame(), Reddish);
    EXPECT_GT(narrow, wide * 3);

    // Just before the far clip plane the cube has faded into the background.
    camera->fieldOfView = 60.f;
    camera->farClipPlane = 4.55f; // the near face is 4.5 away
    EXPECT_TRUE(Near(Frame().Pixel(160, 120), sky, 0.08f));
    // Beyond it, it is not drawn.
    camera->farClipPlane = 4.f;
    EXPECT_TRUE(Near(Frame().Pixel(160, 120), sky));
}

TEST_F(WindowTest, SceneFogTintsDistantObjects) {
    MakeCamera(Color::black());
    Material* m = MakeCube({0.f, 0.f, 30.f}, Color::white());
    m->shader = "Unlit/Color";
    RenderSettings::State& env = RenderSettings::Get();
    env.fog = true;
    env.fogMode = FogMode::Linear;
    env.fogColor = {0.f, 1.f, 0.f, 1.f};
    env.fogStartDistance = 0.f;
    env.fogEndDistance = 59.f; // the near face at 29.5: about half way
    const Color c = Frame().Pixel(160, 120);
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
    EXPECT_GT(c.g, 0.95f);
    env.fog = false;
    EXPECT_TRUE(Near(Frame().Pixel(160, 120), Color::white()));
}

namespace {
class InvertEffect : public ImageEffect {
public:
    InvertEffect() : ImageEffect("Test/Invert") {}
};
} // namespace

TEST_F(WindowTest, ImageEffectsRunAsShaderPassesInOrder) {
    RegisterEffectShader("Test/Invert", R"(
uniform float _Amount;
vec4 Shade(vec4 source, vec2 pixel) { return vec4(mix(source.rgb, 1.0 - source.rgb, _Amount), 1.0); }
)");
    Camera* camera = MakeCamera({0.2f, 0.4f, 0.6f, 1.f});
    auto* first = camera->gameObject().AddComponent<InvertEffect>();
    first->material()->SetFloat("_Amount", 1.f);
    EXPECT_TRUE(Near(Frame().Pixel(10, 10), {0.8f, 0.6f, 0.4f, 1.f}));
    // A second inversion gives the picture back.
    auto* second = camera->gameObject().AddComponent<InvertEffect>();
    second->material()->SetFloat("_Amount", 1.f);
    EXPECT_TRUE(Near(Frame().Pixel(10, 10), {0.2f, 0.4f, 0.6f, 1.f}));
}

TEST_F(WindowTest, DrawsUiAndAClickOnAButtonActsThroughTheEventSystem) {
    MakeCamera(Color::black());
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    RectTransform* canvasRect = RectTransform::CreateObject("Canvas");
    canvasRect->gameObject().AddComponent<Canvas>()->FitToScreen(320.f, 240.f);
    RectTransform* buttonRect = RectTransform::CreateObject("Play", &canvasRect->transform());
    buttonRect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    buttonRect->pivot = {0.f, 0.f};
    buttonRect->sizeDelta = {120.f, 40.f};
    buttonRect->SetAnchoredPosition({180.f, 20.f}); // bottom-right quarter
    auto* image = buttonRect->gameObject().AddComponent<Image>();
    image->color = {0.f, 0.f, 1.f, 1.f};
    auto* button = buttonRect->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    RectTransform* labelRect = RectTransform::CreateObject("Label", &buttonRect->transform());
    labelRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    labelRect->sizeDelta = {0.f, 0.f};
    labelRect->SetAnchoredPosition({0.f, 0.f});
    auto* label = labelRect->gameObject().AddComponent<Text>();
    label->text = "PLAY";
    label->fontSize = 24;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::white();

    const Capture& c = Frame();
    // The button's face is blue, with white glyph pixels in its middle and none outside it.
    EXPECT_TRUE(Near(c.Pixel(185, 25), {0.f, 0.f, 1.f, 1.f}));
    int white = 0, whiteOutside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const Color p = c.Pixel(x, y);
            const bool isWhite = p.r > 0.8f && p.g > 0.8f && p.b > 0.8f;
            const bool inside = x >= 180 && x < 300 && y >= 20 && y < 60;
            (inside ? white : whiteOutside) += isWhite ? 1 : 0;
        }
    EXPECT_GT(white, 40);
    EXPECT_EQ(whiteOutside, 0);
    EXPECT_TRUE(Near(c.Pixel(100, 150), Color::black()));

    // A click in the window at the button's place (window rows run from the top).
    auto click = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window->windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        window->PumpEvents();
    };
    click(40, 40); // on nothing
    EXPECT_EQ(clicks, 0);
    click(240, 240 - 40);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, AGamepadMovesLooksJumpsAndFires) {
    // A virtual pad, plugged in like a real one.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    window->PumpEvents(); // the pad is opened
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr) << "the window opened the pad";
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, -32768); // pushed up
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    window->PumpEvents();
    engine.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
    EXPECT_GT(Input::GetAxis("Mouse Y"), 1.5f) << "pushing the right stick up looks up";
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButton("Fire1"));

    // Back to rest: a stick inside its dead zone reads 0, the trigger lets go of the fire button.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, 0);
    // (a virtual pad's trigger rests at the bottom of the joystick range)
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickUpdate();
    window->PumpEvents();
    engine.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.f);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    SDL_JoystickDetachVirtual(index);
    window->PumpEvents();
}

TEST(MixerAudio, PlaysTheGamesClipsOnTheDeviceOrTheDummyDriver) {
    Engine engine;
    std::string driver, error;
    std::unique_ptr<AudioBackend> audio = OpenMixerAudio(driver, error);
    ASSERT_TRUE(audio) << error;
    EXPECT_FALSE(driver.empty());
    std::ifstream in(std::string(std::getenv("FIELDOPS_CONTENT")) + "/sounds/Click.wav",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<AudioClip> click = AudioClip::FromWav("Click", bytes);
    ASSERT_TRUE(click) << "the build makes content/sounds/Click.wav";
    EXPECT_NEAR(click->length, 0.05f, 0.001f);
    EXPECT_EQ(click->channels, 1);
    click->sourceFile = std::string(std::getenv("FIELDOPS_CONTENT")) + "/sounds/Click.wav";

    AudioBackend::PlayRequest request;
    request.clip = click.get();
    request.loop = true;
    const AudioBackend::VoiceId looping = audio->Play(request);
    request.loop = false;
    const AudioBackend::VoiceId once = audio->Play(request);
    EXPECT_NE(looping, once);
    audio->SetVolume(looping, 0.5f);
    SDL_Delay(200); // the single click is over, the loop goes on
    audio->Update();
    audio->Stop(looping);
    audio->Stop(once); // already over: nothing happens
    // A clip without samples plays silently.
    std::unique_ptr<AudioClip> silent = AudioClip::Create("code-made", 1.f);
    request.clip = silent.get();
    EXPECT_NE(audio->Play(request), 0u);
    EXPECT_EQ(AudioClip::FromWav("x", "RIFF....WAVEjunk"), nullptr);
}

TEST_F(WindowTest, ReboundControlsFollowTheKeyboardAndThePad) {
    engine.Step();
    ASSERT_TRUE(KeyBindings::Set("Jump", KeyCode::J));
    auto push = [&](Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window->windowId();
        e.key.keysym.sym = sym;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    };
    push(SDL_KEYDOWN, SDLK_SPACE);
    window->PumpEvents();
    engine.Step();
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    push(SDL_KEYUP, SDLK_SPACE);
    push(SDL_KEYDOWN, SDLK_j);
    window->PumpEvents();
    engine.Step();
    engine.Step(); // the release of space and the press of j land in separate frames
    EXPECT_TRUE(Input::GetButton("Jump"));
    push(SDL_KEYUP, SDLK_j);
    window->PumpEvents();
    engine.Step();

    // The pad's jump button presses whatever key jumps now.
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    pad.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&pad);
    window->PumpEvents();
    engine.Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKey(KeyCode::J));
    KeyBindings::ResetToDefaults();
}

TEST_F(WindowTest, FilledImagesShowTheirShareForEveryFillMethod) {
    MakeCamera(Color::black());
    Transform* canvas = MakeCanvas();
    // 200 x 200 pixels centred in the window: the centre is (160, 120).
    auto* image =
        Place("Ring", canvas, 60.f, 20.f, 200.f, 200.f)->gameObject().AddComponent<Image>();
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 lit, dark; // a pixel inside the filled part and one outside it
        float share;       // of the rectangle filled
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {M::Radial360, 2, true, 0.25f, {210, 170}, {110, 170}, 0.25f},  // top: the top-right
        {M::Radial360, 2, false, 0.25f, {110, 170}, {210, 170}, 0.25f}, // quarter, or top-left
        {M::Radial360, 0, true, 0.25f, {110, 70}, {210, 70}, 0.25f},    // bottom: bottom-left
        {M::Radial360, 1, true, 0.5f, {160, 60}, {160, 180}, 0.5f},     // right: lower half
        {M::Radial180, 0, true, 0.5f, {110, 120}, {210, 120}, 0.5f},    // bottom edge: left half
        {M::Radial90, 0, false, 0.5f, {220, 60}, {80, 200}, 0.5f},      // corner: under diagonal
        {M::Horizontal, 1, true, 0.25f, {250, 120}, {200, 120}, 0.25f}, // from the right
        {M::Vertical, 0, true, 0.75f, {160, 160}, {160, 210}, 0.75f},   // from the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        const Capture& frame = Frame();
        EXPECT_TRUE(Near(frame.Pixel(int(c.lit.x), int(c.lit.y)), Color::white()));
        EXPECT_TRUE(Near(frame.Pixel(int(c.dark.x), int(c.dark.y)), Color::black()));
        const int white = CountPixels(frame, [](const Color& p) { return p.r > 0.5f; });
        EXPECT_NEAR(float(white) / (200.f * 200.f), c.share, 0.01f);
    }
    image->SetFillAmount(0.f);
    EXPECT_EQ(CountPixels(Frame(), [](const Color& p) { return p.r > 0.5f; }), 0);
}

TEST_F(WindowTest, SlicedImagesKeepTheirCornersAndTiledImagesRepeatTheSprite) {
    MakeCamera(Color::black());
    Transform* canvas = MakeCanvas();
    // 30 x 30 pixels: 10-pixel red corners, green edges, a blue middle.
    auto texture = std::make_unique<Texture2D>(30, 30);
    texture->filterMode = FilterMode::Point;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const int edges = (x < 10 || x >= 20 ? 1 : 0) + (y < 10 || y >= 20 ? 1 : 0);
            texture->SetPixel(x, y,
                              edges == 2   ? Color::red()
                              : edges == 1 ? Color{0.f, 1.f, 0.f, 1.f}
                                           : Color{0.f, 0.f, 1.f, 1.f});
        }
    texture->Apply();
    std::unique_ptr<Sprite> sprite = Sprite::Create(Ref<Texture2D>(texture.get()));
    sprite->border = {10.f, 10.f, 10.f, 10.f};

    RectTransform* slicedRect = Place("Panel", canvas, 20.f, 120.f, 200.f, 100.f);
    auto* sliced = slicedRect->gameObject().AddComponent<Image>();
    sliced->sprite = sprite.get();
    sliced->type = Image::Type::Sliced;
    auto* tiled =
        Place("Floor", canvas, 20.f, 20.f, 75.f, 30.f)->gameObject().AddComponent<Image>();
    tiled->sprite = sprite.get();
    tiled->type = Image::Type::Tiled;

    const Color red = Color::red(), green{0.f, 1.f, 0.f, 1.f}, blue{0.f, 0.f, 1.f, 1.f};
    {
        const Capture& c = Frame();
        // Every corner stays 10 pixels wide and high; edges and middle stretch.
        EXPECT_TRUE(Near(c.Pixel(20 + 5, 120 + 5), red));
        EXPECT_TRUE(Near(c.Pixel(20 + 15, 120 + 5), green));
        EXPECT_TRUE(Near(c.Pixel(20 + 5, 120 + 15), green));
        EXPECT_TRUE(Near(c.Pixel(20 + 194, 120 + 94), red));
        EXPECT_TRUE(Near(c.Pixel(20 + 184, 120 + 94), green));
        EXPECT_TRUE(Near(c.Pixel(20 + 100, 120 + 95), green));
        EXPECT_TRUE(Near(c.Pixel(20 + 100, 120 + 50), blue));
        // Tiles of 30 pixels from the left; the third is cut after 15, showing the left half.
        for (int x : {5, 35, 65})
            EXPECT_TRUE(Near(c.Pixel(20 + x, 20 + 5), red)) << x;
        for (int x : {15, 45, 72})
            EXPECT_TRUE(Near(c.Pixel(20 + x, 20 + 5), green)) << x;
        EXPECT_TRUE(Near(c.Pixel(20 + 77, 20 + 5), Color::black()));
    }
    // Without the middle, and smaller: the corners keep their size.
    sliced->fillCenter = false;
    slicedRect->sizeDelta = {60.f, 40.f};
    const Capture& c = Frame();
    EXPECT_TRUE(Near(c.Pixel(20 + 5, 120 + 5), red));
    EXPECT_TRUE(Near(c.Pixel(20 + 15, 120 + 5), green));
    EXPECT_TRUE(Near(c.Pixel(20 + 54, 120 + 34), red));
    EXPECT_TRUE(Near(c.Pixel(20 + 30, 120 + 20), Color::black()));
}

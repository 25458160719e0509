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
#include "engine/input/InputWorld.h"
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
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

TEST_F(WindowTest, DrawsLitMeshesOverTheBackgroundAndFadesThemAtTheFarClip) {
    const Color sky{0.2f, 0.4f, 0.8f, 1.f};
    Camera* camera = MakeCamera(sky);
    // The unit cube at z = 5 has its near face at 4.5, well inside this far plane; the fade checks
    // further down move the plane close to that face.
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
    // Copied out as a value, because Frame() returns a reference to the window's last capture and
    // is called again below.
    const Color face = lit.Pixel(160, 120);
    EXPECT_TRUE(Reddish(face));
    EXPECT_GT(face.r, 0.9f) << "the face turned to the light is fully lit";

    // Lit from behind the cube, its near face gets only the ambient light.
    sun->transform().SetRotation(Euler(0.f, 180.f, 0.f));
    // The half turn makes the light travel along -Z, so the face towards the camera is turned away
    // from it. The bounds below want it dim but not black.
    const Color dark = Frame().Pixel(160, 120);
    EXPECT_GT(dark.r, 0.1f);
    EXPECT_LT(dark.r, 0.4f);
    EXPECT_LT(dark.g, 0.05f);

    // A narrower field of view shows the same cube larger.
    sun->transform().SetRotation(Identity());
    const int wide = CountPixels(Frame(), Reddish);
    camera->fieldOfView = 30.f;
    const int narrow = CountPixels(Frame(), Reddish);
    // Going from 60 to 30 degrees enlarges the picture by tan 30 / tan 15, about 2.15, and so the
    // area by about 4.6. Asking for three times leaves room for edge pixels.
    EXPECT_GT(narrow, wide * 3);

    // Just before the far clip plane the cube has faded into the background.
    camera->fieldOfView = 60.f;
    camera->farClipPlane = 4.55f; // the near face is 4.5 away
    // The face is still 0.05 inside the plane, so a trace of red may remain; hence a wider
    // tolerance than in the check after it.
    EXPECT_TRUE(Near(Frame().Pixel(160, 120), sky, 0.08f));
    // Beyond it, it is not drawn.
    camera->farClipPlane = 4.f;
    EXPECT_TRUE(Near(Frame().Pixel(160, 120), sky));
}

TEST_F(WindowTest, MeshesReachingPastTheViewOnEverySideOrCutByItsEdgeAreDrawn) {
    const Color sky{0.2f, 0.4f, 0.8f, 1.f};
    MakeCamera(sky);
    // A ground far wider than the view, under the eyes: every corner of it is outside the view,
    // but no single side of the view has all of them beyond it.
    GameObject* ground = GameObject::Create("Ground");
    // Scaled to one unit high and centred at -2, the ground has its top at y = -1.5 and reaches
    // 500 units to every side of the camera.
    ground->transform().SetPosition({0.f, -2.f, 0.f});
    ground->transform().SetLocalScale({1000.f, 1.f, 1000.f});
    ground->AddComponent<MeshFilter>()->sharedMesh = Mesh::GetBuiltin(PrimitiveType::Cube);
    Material* green = ground->AddComponent<MeshRenderer>()->material();
    // There is no light in this scene, and the unlit shader lets the colours be compared exactly
    // instead of through shading.
    green->shader = "Unlit/Color";
    green->color = Color::green();
    // A cube cut by the left edge of the view.
    MakeCube({-3.85f, 0.5f, 5.f}, Color::red())->shader = "Unlit/Color";
    const Capture& frame = Frame();
    EXPECT_TRUE(Near(frame.Pixel(160, 20), Color::green())) << "the ground below the horizon";
    EXPECT_TRUE(Near(frame.Pixel(160, 220), sky)) << "the sky above it";
    // At a 60 degree field of view the picture reaches about 3.46 units to the left at the near
    // face's distance of 4.5. The cube spans x from -4.35 to -3.35, so only about five columns of
    // that face are on screen, and column 1 is one of them.
    EXPECT_TRUE(Near(frame.Pixel(1, 140), Color::red())) << "the cut cube at the edge";
}

TEST_F(WindowTest, SceneFogTintsDistantObjects) {
    MakeCamera(Color::black());
    Material* m = MakeCube({0.f, 0.f, 30.f}, Color::white());
    m->shader = "Unlit/Color";
    // A reference to the settings in use: the changes below take effect in the next frame without
    // being handed back.
    RenderSettings::State& env = RenderSettings::Get();
    env.fog = true;
    env.fogMode = FogMode::Linear;
    env.fogColor = {0.f, 1.f, 0.f, 1.f};
    env.fogStartDistance = 0.f;
    env.fogEndDistance = 59.f; // the near face at 29.5: about half way
    const Color c = Frame().Pixel(160, 120);
    // Fog covers 29.5 / 59 = 0.5 of the colour, so white mixed with green gives (0.5, 1, 0.5): red
    // halves while green stays full.
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
    EXPECT_GT(c.g, 0.95f);
    env.fog = false;
    EXPECT_TRUE(Near(Frame().Pixel(160, 120), Color::white()));
}

namespace {
class InvertEffect : public ImageEffect {
public:
    // The name passed to the base has to match the one the test registers the shader source under.
    InvertEffect() : ImageEffect("Test/Invert") {}
};
} // namespace

TEST_F(WindowTest, ImageEffectsRunAsShaderPassesInOrder) {
    // Shade is the per-pixel function of the effect: an _Amount of 0 returns the source colour and
    // 1 its inverse, with values between mixing the two.
    RegisterEffectShader("Test/Invert", R"(
uniform float _Amount;
vec4 Shade(vec4 source, vec2 pixel) { return vec4(mix(source.rgb, 1.0 - source.rgb, _Amount), 1.0); }
)");
    Camera* camera = MakeCamera({0.2f, 0.4f, 0.6f, 1.f});
    auto* first = camera->gameObject().AddComponent<InvertEffect>();
    first->material()->SetFloat("_Amount", 1.f);
    // One pass turns (0.2, 0.4, 0.6) into (0.8, 0.6, 0.4).
    EXPECT_TRUE(Near(Frame().Pixel(10, 10), {0.8f, 0.6f, 0.4f, 1.f}));
    // A second inversion gives the picture back.
    auto* second = camera->gameObject().AddComponent<InvertEffect>();
    second->material()->SetFloat("_Amount", 1.f);
    // This holds only if the second pass reads the output of the first. Were it to read the
    // camera's own picture, the result would stay at (0.8, 0.6, 0.4).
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
    // With both anchors and the pivot at the bottom-left, the button covers x from 180 to 300 and
    // y from 20 to 60, the same bounds the glyph count uses below.
    buttonRect->SetAnchoredPosition({180.f, 20.f}); // bottom-right quarter
    auto* image = buttonRect->gameObject().AddComponent<Image>();
    image->color = {0.f, 0.f, 1.f, 1.f};
    auto* button = buttonRect->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    RectTransform* labelRect = RectTransform::CreateObject("Label", &buttonRect->transform());
    // Anchors at opposite corners with a zero sizeDelta make the label exactly as large as the
    // button, so centring the text centres it on the button.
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
    // Only a lower bound, since the exact number of glyph pixels depends on the font and its
    // smoothing.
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
        // SDL copies the event into its queue, so the same struct can be changed into the release
        // and pushed again.
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
        // Press and release are both handled in this one call; the click counts below are checked
        // without an engine step between.
        window->PumpEvents();
    };
    click(40, 40); // on nothing
    EXPECT_EQ(clicks, 0);
    // The button's middle is at (240, 40) from the bottom-left, which is row 200 counted from the
    // top.
    click(240, 240 - 40);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, AGamepadMovesLooksJumpsAndFires) {
    // A virtual pad, plugged in like a real one.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    window->PumpEvents(); // the pad is opened
    // SDL finds a joystick by instance id only once it has been opened, so a non-null result shows
    // that the pump above opened the pad.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(stick, nullptr) << "the window opened the pad";
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // SDL's vertical stick axes are negative upwards, while the game's "Mouse Y" is expected to be
    // positive for looking up.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, -32768); // pushed up
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    // Values set on a virtual pad turn into events only at an update. After that the pump hands
    // them to the input and the step makes them this frame's state, so the three calls have to
    // keep this order.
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
    // Detached and pumped once more, so that the removal is handled while the window still exists
    // and no pad is left for later tests.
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
    // FromWav is given only a name and bytes, so the clip does not learn its path from it; the
    // path is filled in by hand before the clip is played.
    click->sourceFile = std::string(std::getenv("FIELDOPS_CONTENT")) + "/sounds/Click.wav";

    AudioBackend::PlayRequest request;
    request.clip = click.get();
    request.loop = true;
    // The same request is played twice with only `loop` changed, and the ids must differ, because
    // volume and stopping address one voice at a time.
    const AudioBackend::VoiceId looping = audio->Play(request);
    request.loop = false;
    const AudioBackend::VoiceId once = audio->Play(request);
    EXPECT_NE(looping, once);
    audio->SetVolume(looping, 0.5f);
    // The clip lasts 0.05 seconds, so 200 ms is four times its length.
    SDL_Delay(200); // the single click is over, the loop goes on
    audio->Update();
    audio->Stop(looping);
    audio->Stop(once); // already over: nothing happens
    // A clip without samples plays silently.
    std::unique_ptr<AudioClip> silent = AudioClip::Create("code-made", 1.f);
    request.clip = silent.get();
    // A caller still gets a usable, non-zero voice id for a clip with nothing to hear.
    EXPECT_NE(audio->Play(request), 0u);
    // Malformed data is reported by a null result, not by an exception.
    EXPECT_EQ(AudioClip::FromWav("x", "RIFF....WAVEjunk"), nullptr);
}

TEST_F(WindowTest, ReboundControlsFollowTheKeyboardAndThePad) {
    engine.Step();
    ASSERT_TRUE(KeyBindings::Set("Jump", KeyCode::J));
    // Only queues the key event, unlike the fixture's Mouse and Finger, which also pump. This lets
    // the test put a release and a press into the same pump.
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
    // Space no longer jumps once the action is bound to J.
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    push(SDL_KEYUP, SDLK_SPACE);
    push(SDL_KEYDOWN, SDLK_j);
    window->PumpEvents();
    engine.Step();
    engine.Step(); // the release of space and the press of j land in separate frames
    // Asks whether the button is held, not whether it went down this frame, so it does not matter
    // which of the two steps took the press.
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
    // The key itself reads as held, which shows that the pad goes through the current binding and
    // does not set the action alone.
    EXPECT_TRUE(Input::GetKey(KeyCode::J));
    // Bindings are changed through static calls and not through this test's engine, so they are
    // put back for whatever runs next.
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
    // The points are measured from the centre (160, 120). In the first case a quarter turn
    // clockwise from the top fills the top-right, where (210, 170) lies. In the horizontal case a
    // quarter of 200 pixels from the right fills x from 210 to 260, so 250 is lit and 200 dark. In
    // the vertical one three quarters reach up to y = 170.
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
        // The lambda captures nothing, which lets it convert to the plain function pointer that
        // CountPixels takes.
        const int white = CountPixels(frame, [](const Color& p) { return p.r > 0.5f; });
        // The two points show which side is filled, the count how much: a quarter is 10,000 of
        // 40,000 pixels, give or take 400 for slanted edges.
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
    // Point sampling keeps the 10-pixel cells sharp; blending at their borders would blur the
    // colours that are compared below.
    texture->filterMode = FilterMode::Point;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Counts in how many directions the pixel lies in the outer 10: two is a corner, one
            // an edge, none the middle. Pixel (5, 15) gives 1 + 0, a green edge.
            const int edges = (x < 10 || x >= 20 ? 1 : 0) + (y < 10 || y >= 20 ? 1 : 0);
            texture->SetPixel(x, y,
                              edges == 2   ? Color::red()
                              : edges == 1 ? Color{0.f, 1.f, 0.f, 1.f}
                                           : Color{0.f, 0.f, 1.f, 1.f});
        }
    texture->Apply();
    // The test owns the texture and the sprite, and the images below get only a plain pointer, so
    // both must live until the last frame is drawn.
    std::unique_ptr<Sprite> sprite = Sprite::Create(Ref<Texture2D>(texture.get()));
    // Matches the 10-pixel cells, so the slices fall exactly on the colour changes.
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
        // The braces end the use of this reference before the next Frame(), which draws a new
        // capture.
        const Capture& c = Frame();
        // Every corner stays 10 pixels wide and high; edges and middle stretch.
        EXPECT_TRUE(Near(c.Pixel(20 + 5, 120 + 5), red));
        EXPECT_TRUE(Near(c.Pixel(20 + 15, 120 + 5), green));
        EXPECT_TRUE(Near(c.Pixel(20 + 5, 120 + 15), green));
        // The panel is 200 x 100, so (194, 94) is six pixels in from its top-right corner, while x
        // = 184 on the next line is 16 in and belongs to the top edge.
        EXPECT_TRUE(Near(c.Pixel(20 + 194, 120 + 94), red));
        EXPECT_TRUE(Near(c.Pixel(20 + 184, 120 + 94), green));
        EXPECT_TRUE(Near(c.Pixel(20 + 100, 120 + 95), green));
        EXPECT_TRUE(Near(c.Pixel(20 + 100, 120 + 50), blue));
        // Tiles of 30 pixels from the left; the third is cut after 15, showing the left half.
        for (int x : {5, 35, 65})
            EXPECT_TRUE(Near(c.Pixel(20 + x, 20 + 5), red)) << x;
        // The 75 pixels hold tiles starting at 0, 30 and 60. Column 72 is column 12 of the cut
        // third tile, past its red corner; column 77, checked next, is beyond the rectangle.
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
    // (30, 20) is the centre of the 60 x 40 panel. With the middle left out, the black background
    // shows there.
    EXPECT_TRUE(Near(c.Pixel(20 + 30, 120 + 20), Color::black()));
}

namespace {
// Adds a new Image on every call, so it is used once per rectangle. The image is returned for
// callers that need it as a target graphic or check mark.
Image* Fill(RectTransform* rt, Color color) {
    auto* image = rt->gameObject().AddComponent<Image>();
    image->color = color;
    return image;
}
// Stretches a child over its parent's rectangle, inset by `inset` pixels on every side.
RectTransform* Stretch(RectTransform* rt, float inset = 0.f) {
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    // With the anchors at the parent's corners, sizeDelta is the difference from the parent's
    // size: an inset of 8 in a 40-pixel box gives 40 - 16 = 24 pixels.
    rt->sizeDelta = {-2.f * inset, -2.f * inset};
    rt->SetAnchoredPosition({0.f, 0.f});
    return rt;
}
// Accepts the green fill while refusing the grey of 0.3, which is not green enough, and white,
// which has too much red and blue.
bool Greenish(const Color& c) {
    return c.g > 0.6f && c.r < 0.3f && c.b < 0.3f;
}
} // namespace

TEST_F(WindowTest, DraggingASliderByMouseOrTouchMovesItsValueAndItsFill) {
    MakeCamera(Color::black());
    Transform* canvas = MakeCanvas();
    // 240 pixels long from x = 40: a grey track, a green fill and a white handle.
    RectTransform* track = Place("Volume", canvas, 40.f, 100.f, 240.f, 20.f);
    track->gameObject().SetActive(false); // set up before it wakes, as a scene is
    Fill(track, {0.3f, 0.3f, 0.3f, 1.f});
    RectTransform* fill = Stretch(RectTransform::CreateObject("Fill", &track->transform()));
    Fill(fill, {0.f, 1.f, 0.f, 1.f});
    RectTransform* handle = RectTransform::CreateObject("Handle", &track->transform());
    handle->sizeDelta = {6.f, 30.f};
    handle->SetAnchoredPosition({0.f, 0.f});
    Image* knob = Fill(handle, Color::white());
    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->targetGraphic = knob;
    slider->colors.pressedColor = {0.f, 0.f, 1.f, 1.f};
    slider->fillRect = fill;
    slider->handleRect = handle;
    track->gameObject().SetActive(true);
    float reported = -1.f;
    slider->onValueChanged.AddListener([&](float v) { reported = v; });

    EXPECT_EQ(CountPixels(Frame(), Greenish), 0) << "empty at 0";
    Mouse(SDL_MOUSEBUTTONDOWN, 64.f, 110.f);
    // (64 - 40) / 240 = 0.1, counted from the track's left end; the motion to 220 in the same way
    // gives 180 / 240 = 0.75.
    EXPECT_NEAR(slider->value(), 0.1f, 0.01f) << "the press sets the value where it lands";
    Mouse(SDL_MOUSEMOTION, 220.f, 112.f);
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    EXPECT_NEAR(reported, slider->value(), 1e-6f);
    const Capture& c = Frame();
    EXPECT_TRUE(Greenish(c.Pixel(200, 110)));
    EXPECT_TRUE(Near(c.Pixel(250, 110), {0.3f, 0.3f, 0.3f, 1.f}));
    // The track ends at y = 120, so row 122 can only show the handle.
    EXPECT_TRUE(Near(c.Pixel(220, 122), {0.f, 0.f, 1.f, 1.f}))
        << "the handle sits at the value, tinted as pressed";
    // The fill is 180 x 20 = 3600 pixels, less the 3 x 20 that the left half of the 6-pixel handle
    // covers, so about 3540.
    EXPECT_NEAR(float(CountPixels(c, Greenish)), 0.75f * 240.f * 20.f - 3.f * 20.f, 40.f);
    // Dragging past the end stops at the end; letting go keeps the value.
    Mouse(SDL_MOUSEMOTION, 310.f, 60.f);
    Mouse(SDL_MOUSEBUTTONUP, 310.f, 60.f);
    // The track ends at x = 280, so 310 is clamped to 1. The pointer had also left the track
    // downwards, which does not end the drag.
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    Mouse(SDL_MOUSEMOTION, 100.f, 110.f);
    EXPECT_FLOAT_EQ(slider->value(), 1.f) << "no drag without a press";

    // A finger drags it the same way.
    Finger(SDL_FINGERDOWN, 270.f, 110.f);
    Finger(SDL_FINGERMOTION, 100.f, 105.f);
    // (100 - 40) / 240 = 0.25. The finger went down near the other end, so the value has followed
    // the motion.
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    Finger(SDL_FINGERUP, 100.f, 105.f);
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    const Capture& after = Frame();
    EXPECT_TRUE(Greenish(after.Pixel(80, 110)));
    EXPECT_FALSE(Greenish(after.Pixel(120, 110)));
    // The same spot above the track as before, now back to the handle's normal colour.
    EXPECT_TRUE(Near(after.Pixel(100, 122), Color::white())) << "released";
}

TEST_F(WindowTest, ButtonsShowTheirStateColoursAndCanvasGroupsFadeAndLockThem) {
    MakeCamera(Color::black());
    Transform* canvas = MakeCanvas();
    RectTransform* panel = Stretch(RectTransform::CreateObject("Panel", canvas));
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    RectTransform* rt = Place("Fire", &panel->transform(), 100.f, 100.f, 80.f, 40.f);
    Fill(rt, Color::white());
    auto* button = rt->gameObject().AddComponent<Button>();
    button->colors.highlightedColor = {1.f, 1.f, 0.f, 1.f};
    button->colors.pressedColor = {1.f, 0.f, 0.f, 1.f};
    button->colors.disabledColor = {0.5f, 0.5f, 0.5f, 1.f};
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Every call draws a new frame, so each check sees the state after the events just sent. The
    // pixel is the middle of the button.
    auto face = [&] { return Frame().Pixel(140, 120); };

    Mouse(SDL_MOUSEMOTION, 20.f, 20.f); // wherever the desktop's pointer was
    EXPECT_TRUE(Near(face(), Color::white()));
    Mouse(SDL_MOUSEMOTION, 120.f, 110.f);
    EXPECT_TRUE(Near(face(), {1.f, 1.f, 0.f, 1.f})) << "highlighted under the mouse";
    Mouse(SDL_MOUSEBUTTONDOWN, 120.f, 110.f);
    EXPECT_TRUE(Near(face(), Color::red())) << "pressed";
    Mouse(SDL_MOUSEMOTION, 20.f, 20.f);
    EXPECT_TRUE(Near(face(), Color::white())) << "held, but the pointer is off it";
    Mouse(SDL_MOUSEMOTION, 121.f, 110.f);
    EXPECT_TRUE(Near(face(), Color::red()));
    Mouse(SDL_MOUSEBUTTONUP, 121.f, 110.f);
    // Leaving the button and coming back before the release still makes one click.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Near(face(), {1.f, 1.f, 0.f, 1.f}));
    Mouse(SDL_MOUSEMOTION, 20.f, 20.f);
    EXPECT_TRUE(Near(face(), Color::white()));

    button->interactable = false;
    EXPECT_TRUE(Near(face(), {0.5f, 0.5f, 0.5f, 1.f}));
    button->interactable = true;
    group->interactable = false;
    // The button's own flag is on again, so the grey here comes from the group alone.
    EXPECT_TRUE(Near(face(), {0.5f, 0.5f, 0.5f, 1.f})) << "a locked group disables it";
    Mouse(SDL_MOUSEBUTTONDOWN, 120.f, 110.f);
    Mouse(SDL_MOUSEBUTTONUP, 120.f, 110.f);
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    group->alpha = 0.5f;
    // The pointer moves off first: the yellow highlight would otherwise be faded in place of
    // white, giving (0.5, 0.5, 0).
    Mouse(SDL_MOUSEMOTION, 20.f, 20.f);
    EXPECT_TRUE(Near(face(), {0.5f, 0.5f, 0.5f, 1.f})) << "half faded over black";
    group->blocksRaycasts = false;
    Mouse(SDL_MOUSEBUTTONDOWN, 120.f, 110.f);
    Mouse(SDL_MOUSEBUTTONUP, 120.f, 110.f);
    EXPECT_EQ(clicks, 1) << "taps pass through a group that does not block them";
    group->blocksRaycasts = true;
    Mouse(SDL_MOUSEBUTTONDOWN, 120.f, 110.f);
    Mouse(SDL_MOUSEBUTTONUP, 120.f, 110.f);
    // The group is still half faded here, so alpha alone does not stop clicks; only the two flags
    // do.
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowTest, ATapTogglesAToggleAndShowsOrHidesItsCheck) {
    MakeCamera(Color::black());
    Transform* canvas = MakeCanvas();
    RectTransform* box = Place("AutoShoot", canvas, 100.f, 100.f, 40.f, 40.f);
    Fill(box, {0.3f, 0.3f, 0.3f, 1.f});
    Image* check = Fill(Stretch(RectTransform::CreateObject("Check", &box->transform()), 8.f),
                        {0.f, 1.f, 0.f, 1.f});
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    toggle->graphic = check;
    // Sets the starting state before the listener is added, so `changes` holds nothing but the
    // taps.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    EXPECT_EQ(CountPixels(Frame(), Greenish), 0);
    Finger(SDL_FINGERDOWN, 120.f, 120.f);
    Finger(SDL_FINGERUP, 120.f, 120.f);
    EXPECT_TRUE(toggle->isOn());
    const Capture& on = Frame();
    EXPECT_TRUE(Greenish(on.Pixel(120, 120)));
    // The check is the 40-pixel box less 8 on each side, 24 x 24 = 576 pixels.
    EXPECT_NEAR(CountPixels(on, Greenish), 24 * 24, 30);
    EXPECT_TRUE(Near(on.Pixel(103, 103), {0.3f, 0.3f, 0.3f, 1.f}));
    // The check covers 108 to 132 in both directions, so (104, 136) hits the box only: the whole
    // box takes the tap, not just its mark.
    Mouse(SDL_MOUSEBUTTONDOWN, 104.f, 136.f); // on the box beside the check
    Mouse(SDL_MOUSEBUTTONUP, 104.f, 136.f);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(CountPixels(Frame(), Greenish), 0);
    // One report for each tap, in order, whether it came from a finger or the mouse.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, AFocusedInputFieldShowsABlinkingCaretAndTheTypedText) {
    MakeCamera(Color::black());
    Transform* canvas = MakeCanvas();
    RectTransform* box = Place("Name", canvas, 40.f, 100.f, 240.f, 30.f);
    Fill(box, Color::white());
    // Both labels are stretched over the box with an inset of 5, so their text begins at about x =
    // 45, which the column checks below rely on.
    auto label = [&](const char* name, Color color) {
        auto* t = Stretch(RectTransform::CreateObject(name, &box->transform()), 5.f)
                      ->gameObject()
                      .AddComponent<Text>();
        t->fontSize = 18;
        t->alignment = TextAnchor::MiddleLeft;
        t->color = color;
        return t;
    };
    Text* text = label("Text", Color::black());
    Text* placeholder = label("Placeholder", {0.f, 0.f, 1.f, 1.f});
    placeholder->text = "Soldier";
    auto* field = box->gameObject().AddComponent<InputField>();
    field->textComponent = text;
    field->placeholder = placeholder;
    field->caretColor = Color::red();
    field->caretWidth = 2;
    field->SetTextWithoutNotify("");

    // Placeholder, text and caret have colours of their own on the white box, so each can be found
    // by colour alone.
    auto blue = [](const Color& c) { return c.b > 0.6f && c.r < 0.5f && c.g < 0.5f; };
    auto ink = [](const Color& c) { return c.r < 0.3f && c.g < 0.3f && c.b < 0.3f; };
    auto red = [](const Color& c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; };
    // The leftmost and rightmost columns of the field with pixels of a kind (-1 when none).
    auto columns = [](const Capture& c, auto pred) {
        // The scan stays inside the field, because the black background around it would count as
        // ink.
        int lo = -1, hi = -1;
        for (int y = 100; y < 130; ++y)
            for (int x = 40; x < 280; ++x)
                if (pred(c.Pixel(x, y))) {
                    lo = lo < 0 ? x : std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return std::pair(lo, hi);
    };

    const Capture& idle = Frame();
    EXPECT_GT(CountPixels(idle, blue), 20) << "the placeholder shows while the text is empty";
    EXPECT_EQ(CountPixels(idle, red), 0) << "no caret before the field has the focus";

    Mouse(SDL_MOUSEBUTTONDOWN, 150.f, 115.f);
    Mouse(SDL_MOUSEBUTTONUP, 150.f, 115.f);
    ASSERT_TRUE(field->isFocused());
    const auto [emptyLo, emptyHi] = columns(Frame(), red);
    // Also fails when no caret is found, since `columns` then gives -1.
    EXPECT_GE(emptyLo, 44) << "the caret stands where the text starts";
    EXPECT_LE(emptyHi, 48);

    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window->windowId();
    // SDL's text event holds a fixed-size array; snprintf keeps the text within it and ends it
    // with a zero.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "Ops");
    SDL_PushEvent(&e);
    // Frame() pumps the queued text event before it draws, so no separate pump is needed.
    const Capture& typed = Frame();
    EXPECT_EQ(field->text(), "Ops");
    EXPECT_EQ(CountPixels(typed, blue), 0) << "the placeholder gives way to the text";
    const auto [inkLo, inkHi] = columns(typed, ink);
    const auto [caretLo, caretHi] = columns(typed, red);
    EXPECT_GE(inkLo, 45);
    EXPECT_GT(inkHi, inkLo + 20) << "three glyphs of 18 pixels";
    // Two pixels of slack, because the caret may touch the edge of the last glyph.
    EXPECT_GT(caretLo, inkHi - 2) << "the caret follows the last glyph";
    EXPECT_LE(caretHi - caretLo, 2);

    // Half a blink later it is off, then on again.
    for (int i = 0; i < 40; ++i)
        engine.Step();
    // Frame() steps the engine as well, so this looks 41 steps after the text was drawn, and the
    // next check 31 steps after this one. Changing the step length or the blink rate means
    // choosing these counts anew.
    EXPECT_EQ(CountPixels(Frame(), red), 0);
    for (int i = 0; i < 30; ++i)
        engine.Step();
    EXPECT_GT(CountPixels(Frame(), red), 10);
    // Without the focus there is no caret.
    Mouse(SDL_MOUSEBUTTONDOWN, 20.f, 20.f);
    Mouse(SDL_MOUSEBUTTONUP, 20.f, 20.f);
    field->DeactivateInputField();
    EXPECT_EQ(CountPixels(Frame(), red), 0);
}

TEST_F(WindowTest, TextsGrowWithAScaledCanvas) {
    MakeCamera(Color::black());
    // Created inactive and switched on only after the canvas and its scaler are added, so both are
    // in place when it wakes.
    RectTransform* canvasRect = RectTransform::CreateObject("Canvas", nullptr, false);
    canvasRect->gameObject().AddComponent<Canvas>();
    auto* scaler = canvasRect->gameObject().AddComponent<CanvasScaler>();
    canvasRect->gameObject().SetActive(true);
    auto* label = Place("Title", &canvasRect->transform(), 10.f, 10.f, 140.f, 100.f)
                      ->gameObject()
                      .AddComponent<Text>();
    label->text = "HI";
    label->fontSize = 30;
    auto inkHeight = [&] {
        const Capture& c = Frame();
        // These starting values give a negative height when nothing is drawn, -1 - 240 + 1 = -240,
        // so a missing text fails the check on `plain`.
        int lo = c.height, hi = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (c.Pixel(x, y).r > 0.5f) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
        return hi - lo + 1;
    };
    const int plain = inkHeight();
    EXPECT_GT(plain, 15);
    scaler->scaleFactor = 2.f; // two pixels per canvas unit
    const int doubled = inkHeight();
    // At scale 2 the label's rectangle covers x from 20 to 300 and y from 20 to 220, still inside
    // the window, so no ink is cut off. Three pixels allow for rounding of the glyphs.
    EXPECT_NEAR(doubled, 2 * plain, 3);
}

TEST(WatchedWindow, KeepsThePersonsInputAwayFromTheGameAndLeavesThePointerAlone) {
    // A window showing a run someone else plays (the autoplay bot): the keyboard, mouse and
    // pads of whoever watches must not change that run, nor may it capture their pointer.
    Engine engine;
    Screen::SetResolution(320, 240, false);
    WindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    // The setting under test. The fixture opens its window without it, which is why this test sets
    // up its own engine and window.
    settings.playerInput = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    // The game asks for a locked, hidden pointer here, so the cursor checks below show the window
    // declining the request and not merely that nobody made it.
    InputWorld::Current().cursorLockState = CursorLockMode::Locked;
    InputWorld::Current().cursorVisible = false;

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window->windowId();
    key.key.keysym.sym = SDLK_w;
    key.key.state = SDL_PRESSED;
    SDL_PushEvent(&key);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = window->windowId();
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 160;
    click.button.y = 120;
    SDL_PushEvent(&click);
    // PumpEvents returns true as long as the run should go on; the key and the click are taken
    // from the queue without ending it.
    EXPECT_TRUE(window->PumpEvents());
    engine.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "the pointer is not locked into the window";
    // SDL_QUERY reads the cursor's state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "nor hidden";

    // Closing it still ends the run.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event is still obeyed with player input switched off, and false tells the caller to
    // stop.
    EXPECT_FALSE(window->PumpEvents());
}

// The mission intro's generated frames played through the video player onto a raw image in a
// window, read back pixel by pixel.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/FrameSequenceVideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoWorld.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

// PixelsOffFrame relies on the picture being exactly twice this size: the last screen column, 319,
// reads picture columns 638 and 639.
constexpr int kWidth = 320, kHeight = 180; // half the intro's 640 x 360

// How many screen pixels differ from the frame `frame` of `clip` scaled to the screen (each
// screen pixel is the mean of the 2 x 2 picture pixels under it), by more than 6% in a channel.
int PixelsOffFrame(const Capture& screen, const VideoClip& clip, std::int64_t frame) {
    std::ifstream in(clip.FrameFile(frame), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration. A file that does not open leaves the vector empty.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    DecodedImage picture;
    std::string error;
    // A picture that cannot be decoded counts as wholly different, 57,600 pixels, so the caller's
    // upper bound fails instead of passing on no data.
    if (!ImageDecoder::DecodeRgba8(bytes, picture, error)) return kWidth * kHeight;
    int off = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color shown = screen.Pixel(x, y);
            // Capture rows run from the bottom, so y = 0 maps to picture rows 358 and 359, and y =
            // 179 to rows 0 and 1.
            const int top = (kHeight - 1 - y) * 2; // picture rows run from the top
            for (int c = 0; c < 3; ++c) {
                float sum = 0.f;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += picture.pixels[(size_t(top + dy) * size_t(picture.width) +
                                               size_t(2 * x + dx)) *
                                                  4 +
                                              size_t(c)];
                const float expected = sum / 4.f / 255.f;
                const float got = c == 0 ? shown.r : c == 1 ? shown.g : shown.b;
                // 0.06 is about 15 of 255 levels. Leaving the channel loop here counts a pixel
                // once even when several channels are off.
                if (std::fabs(got - expected) > 0.06f) {
                    ++off;
                    break;
                }
            }
        }
    return off;
}

// Counts pixels whose red, green and blue differences add up to more than 24. The comparison binds
// more tightly than +=, so each pixel adds 0 or 1: differences of 10, 10 and 5 count, three of 8
// do not. Alpha is ignored.
int PixelsChanged(const Capture& a, const Capture& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        n += std::abs(int(a.rgba[i]) - int(b.rgba[i])) +
                 std::abs(int(a.rgba[i + 1]) - int(b.rgba[i + 1])) +
                 std::abs(int(a.rgba[i + 2]) - int(b.rgba[i + 2])) >
             24;
    return n;
}

} // namespace

TEST(VideoFrames, TheIntroShowsItsCurrentFrameOnScreenAndTheFramesMoveOn) {
    Engine engine;
    Screen::SetResolution(kWidth, kHeight, false);
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(settings, error);
    ASSERT_TRUE(window) << error;
    RenderWorld::Current().SetBackend(window->CreateRenderBackend());
    const char* content = std::getenv("FIELDOPS_CONTENT");
    ASSERT_TRUE(content) << "ctest sets FIELDOPS_CONTENT";
    Resources::SetContentRoot(content);
    RegisterRenderAssetLoaders();
    VideoClip::RegisterLoader();
    VideoWorld::Current().SetBackend(std::make_unique<FrameSequenceVideoBackend>());

    auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {1.f, 0.f, 1.f, 1.f}; // shows wherever the video does not
    RectTransform* canvas = RectTransform::CreateObject("Intro");
    canvas->gameObject().AddComponent<Canvas>()->FitToScreen(float(kWidth), float(kHeight));
    RectTransform* screen = RectTransform::CreateObject("Screen", &canvas->transform());
    screen->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    screen->sizeDelta = {0.f, 0.f};
    screen->SetAnchoredPosition({0.f, 0.f});
    auto* image = screen->gameObject().AddComponent<RawImage>();
    // The image and the player below load the same path, once as Texture and once as
    // RenderTexture; this shared asset is how decoded frames reach the screen.
    image->texture = Resources::Load<Texture>("textures/IntroScreen");
    ASSERT_TRUE(image->texture) << "content/textures/IntroScreen.json";

    auto* player = canvas->gameObject().AddComponent<VideoPlayer>();
    // Playback starts at the explicit Play() below, once the target and the clip are set.
    player->playOnAwake = false;
    player->renderMode = VideoRenderMode::RenderTexture;
    player->targetTexture = Resources::Load<RenderTexture>("textures/IntroScreen");
    player->clip = Resources::Load<VideoClip>("videos/intro");
    ASSERT_TRUE(player->clip) << "content/videos/intro.json";
    player->Play();

    // The capture is requested before the step that draws. The lambda returns a copy, so `early`
    // keeps its pixels when `later` is captured.
    auto frame = [&] {
        window->PumpEvents();
        window->CaptureNextFrame();
        engine.Step();
        return window->lastCapture();
    };
    engine.RunFor(1.0);
    const Capture early = frame();
    // Read with no step after the capture, so the number belongs to the picture just taken.
    const std::int64_t earlyFrame = player->frame();
    // The bounds sit one frame below 30 a second: 29 after one second here, and 59 more after two
    // further seconds below.
    EXPECT_GE(earlyFrame, 29);
    // At most 1% of the screen, fewer than 576 pixels, may differ from the frame file.
    EXPECT_LT(PixelsOffFrame(early, *player->clip, earlyFrame), kWidth * kHeight / 100);

    engine.RunFor(2.0);
    const Capture later = frame();
    const std::int64_t laterFrame = player->frame();
    EXPECT_GE(laterFrame, earlyFrame + 59);
    EXPECT_LT(PixelsOffFrame(later, *player->clip, laterFrame), kWidth * kHeight / 100);
    // The helicopter has crossed a good part of the sky, the searchlight swung.
    EXPECT_GT(PixelsChanged(early, later), kWidth * kHeight / 50);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine.log().Errors().empty()) << engine.log().Errors().front();
}

// Web requests through the engine: sent from a routine, delivered between frames.
#include "engine/net/WebRequests.h"

#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/net/TestImages.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {
// Runs one request inside a coroutine and copies the outcome into plain fields, so that a test can
// poll them between frames after the request itself is gone.
class FeedReader : public Behaviour {
public:
    std::string url;
    std::string text, error;
    int width = 0;
    bool done = false;
    Routine Fetch(bool texture) {
        auto request = texture ? WebRequests::GetTexture(url) : WebRequests::Get(url);
        co_await WebRequests::Wait(request);
        // Setting done before the results is harmless here: there is no further co_await, so the
        // routine runs to its end before the test looks at done again.
        done = true;
        error = request->error();
        text = request->text();
        // A request without a texture leaves width at 0.
        if (auto tex = WebRequests::TextureOf(*request)) width = tex->width();
    }
};

struct WebRequestsTest : ::testing::Test {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Held in an optional so that TearDown can destroy the engine while the server still runs. The
    // engine reference below dangles from that point on.
    std::optional<Engine> engineHolder{std::in_place};
    Engine& engine = *engineHolder;

    void SetUp() override {
        server.Get("/feed", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("[{\"name\":\"Next\"}]", "application/json");
        });
        server.Get("/thumb.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testimages::Png(6, 4), "image/png");
        });
        server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(800ms);
            res.set_content("late", "text/plain");
        });
        server.set_tcp_nodelay(true);
        // The system picks a free port. It must be known before Url is used, so binding happens
        // here and only the listening moves to the thread.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        engineHolder.reset(); // closes the engine's connections before the server stops
        server.stop();
        // The join returns only because stop() ends the listening loop. A std::thread destroyed
        // while still joinable would terminate the program.
        thread.join();
    }
    std::string Url(const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Frames run at game speed while the network answers in real time.
    bool StepUntil(const std::function<bool()>& done, int frames = 5000) {
        // The condition is tested before each step, so one that already holds costs no frame. With
        // the 1 ms sleeps, 5000 frames allow at least 5 seconds of real time.
        for (int i = 0; i < frames && !done(); ++i) {
            engine.Step();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
};
} // namespace

TEST_F(WebRequestsTest, RoutineAwaitsTextAndTextureRequests) {
    auto* text = GameObject::Create("Feed")->AddComponent<FeedReader>();
    text->url = Url("/feed");
    text->StartCoroutine(text->Fetch(false));
    auto* thumb = GameObject::Create("Thumb")->AddComponent<FeedReader>();
    thumb->url = Url("/thumb.png");
    thumb->StartCoroutine(thumb->Fetch(true));
    // Both requests are in flight together and finish in either order.
    ASSERT_TRUE(StepUntil([&] { return text->done && thumb->done; }));
    EXPECT_EQ(text->text, "[{\"name\":\"Next\"}]");
    EXPECT_EQ(thumb->error, "");
    EXPECT_EQ(thumb->width, 6);
}

TEST_F(WebRequestsTest, FramesGoOnWhileTheServerIsSlow) {
    auto* slow = GameObject::Create("Slow")->AddComponent<FeedReader>();
    slow->url = Url("/slow");
    slow->StartCoroutine(slow->Fetch(false));
    engine.RunFrames(100); // had a frame waited for the answer, it would be done by now
    EXPECT_FALSE(slow->done);
    // The reply takes at least 800 ms, well within the 5 seconds or more that StepUntil allows.
    ASSERT_TRUE(StepUntil([&] { return slow->done; }));
    EXPECT_EQ(slow->text, "late");
}

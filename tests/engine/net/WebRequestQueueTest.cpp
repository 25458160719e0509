/*
 * Exercises the request queue against a live HTTP server on the loopback interface that runs on
 * its own thread. A test queues requests, then calls Pump on its own thread until they are done,
 * and checks the result, response code, error text, body and decoded image. The fixture starts the
 * server before each test and stops it afterwards; its /slow route can hold an answer back, which
 * the timeout and abort tests rely on. Requests are shared pointers, so they can still be
 * inspected after their queue is gone.
 */
#include "engine/net/WebRequestQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/core/Engine.h"
#include "tests/engine/net/TestImages.h"

namespace engine {
// Readable results in failure messages.
void PrintTo(WebRequest::Result result, std::ostream* os) {
    // Indexed by the enum's numeric value, so the names must stay in the order of
    // WebRequest::Result and a new value needs its name here.
    constexpr const char* kNames[] = {"InProgress", "Success", "ConnectionError", "ProtocolError",
                                      "DataProcessingError"};
    *os << kNames[static_cast<int>(result)];
}
} // namespace engine

namespace {

using engine::WebRequest;
using engine::WebRequestQueue;
using Result = WebRequest::Result;
using namespace std::chrono_literals;

// Pumps on the calling thread, as the frame loop does between frames, until `request` is done.
// The bound only keeps a broken build from hanging; it is not a speed check.
bool PumpUntilDone(WebRequestQueue& queue, const WebRequest& request,
                   std::chrono::milliseconds limit = 10s) {
    // The steady clock is not moved by changes to the system time, so the bound holds.
    const auto end = std::chrono::steady_clock::now() + limit;
    // A request becomes done only through pumping, so the loop has to pump rather than just wait;
    // the short sleep keeps it from spinning at full load.
    while (!request.isDone() && std::chrono::steady_clock::now() < end) {
        queue.Pump();
        std::this_thread::sleep_for(1ms);
    }
    // Asks the request again instead of assuming success: when the bound ran out this is false,
    // and the caller's ASSERT_TRUE ends the test.
    return request.isDone();
}

// A real HTTP server on 127.0.0.1 with the answers the tests need.
class WebRequestQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("mission feed", "text/plain");
        });
        server_.Get(R"(/echo/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("item-" + req.matches[1].str(), "text/plain");
        });
        server_.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("User-Agent"), "text/plain");
        });
        // The number in the path becomes the response status, so /status/503 answers with 503 and
        // the body "failure 503".
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1].str());
            res.set_content("failure " + req.matches[1].str(), "text/plain");
        });
        // Holds the answer until TearDown releases it or 2 s have passed. slowEntered_ tells a
        // test that the request has reached the server, and slowFinished_ that the hold is over,
        // so a test that still reads it as false knows it got ahead of the answer.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            slowEntered_ = true;
            std::unique_lock lock(slowMutex_);
            // The predicate is checked before sleeping and after each wake-up, so a release that
            // came earlier is not missed and a spurious wake-up does not end the hold.
            slowWake_.wait_for(lock, 2s, [this] { return releaseSlow_; });
            slowFinished_ = true;
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 65536 bytes sent with a Content-Length, so the client can learn the size before the
            // body arrives.
            res.set_content(std::string(64 * 1024, 'x'), "application/octet-stream");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // Sends 16 chunks of 4096 bytes, 65536 in all like /big, but without announcing the
            // size. The counter lives in the lambda, and a new lambda is made for each response,
            // so every download starts from zero.
            res.set_chunked_content_provider("application/octet-stream",
                                             [sent = 0](size_t, httplib::DataSink& sink) mutable {
                                                 if (sent == 16) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string chunk(4096, 'y');
                                                 ++sent;
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        server_.Get("/thumb.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testimages::Png(3, 2), "image/png");
        });
        server_.Get("/thumb.jpg", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(testimages::Jpeg(8, 4, 30, 160, 220), "image/jpeg");
        });
        server_.Get("/corrupt.png", [](const httplib::Request&, httplib::Response& res) {
            // The length covers the 8 signature bytes and the 21 characters of text after them: it
            // begins like a PNG but has no picture data.
            res.set_content(std::string("\x89PNG\r\n\x1a\nthis is not a picture", 29), "image/png");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/text");
        });
        server_.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            // Points the client from http to a local file, a target it must refuse to follow.
            res.set_redirect("file:///etc/passwd");
        });

        server_.set_tcp_nodelay(true); // answers on a reused connection arrive without delay
        // The system picks a free port, so parallel runs do not collide. Binding happens here,
        // before the thread starts, so that port_ is known and checked before Url() uses it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        serverThread_ = std::thread([this] { server_.listen_after_bind(); });
        // Without this wait a short test could reach TearDown and call stop() before the server
        // loop has begun.
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }

    void TearDown() override {
        {
            // The flag changes under the mutex so that a handler between testing its predicate and
            // falling asleep cannot miss the notification. Releasing comes before stop() and
            // join(), which would otherwise have to sit out the rest of the 2 s hold.
            std::lock_guard lock(slowMutex_);
            releaseSlow_ = true;
        }
        slowWake_.notify_all();
        server_.stop();
        // If binding failed, SetUp returned before starting the thread, yet TearDown still runs;
        // joining a thread that was never started would throw.
        if (serverThread_.joinable()) serverThread_.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server_;
    std::thread serverThread_;
    int port_ = 0;

    // Guards releaseSlow_, which the test thread writes and the /slow handler reads.
    std::mutex slowMutex_;
    std::condition_variable slowWake_;
    bool releaseSlow_ = false;
    // Both flags are written on a server thread and read by the test without the mutex, hence
    // atomic.
    std::atomic<bool> slowEntered_{false};
    std::atomic<bool> slowFinished_{false};
};

TEST_F(WebRequestQueueTest, TextGetCompletesOnThePumpingThreadExactlyOnce) {
    WebRequestQueue queue;
    // The /agent route sends this header back as its body, which is how the test sees what went
    // over the wire.
    queue.settings.userAgent = "fieldops-test/7";
    auto request = queue.Get(Url("/text"));
    auto agent = queue.Get(Url("/agent"));
    int calls = 0;
    std::thread::id callbackThread;
    // The completion records its thread and checks that it receives the very object Get returned,
    // already marked as done. It captures locals by reference, so they must outlive the pumping.
    request->SetCompletion([&](WebRequest& done) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_EQ(&done, request.get());
        EXPECT_TRUE(done.isDone());
    });
    // Nothing has been pumped yet, so both requests must still count as outstanding, however
    // quickly the server answered.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);
    EXPECT_EQ(queue.outstandingCount(), 2u);

    ASSERT_TRUE(PumpUntilDone(queue, *request));
    ASSERT_TRUE(PumpUntilDone(queue, *agent));
    // Extra pumps after completion would expose a callback that runs a second time.
    for (int i = 0; i < 5; ++i)
        queue.Pump();

    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "mission feed");
    EXPECT_EQ(request->data().size(), 12u);
    EXPECT_EQ(request->data()[0], 'm');
    EXPECT_TRUE(request->error().empty());
    EXPECT_TRUE(request->image().empty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(agent->text(), "fieldops-test/7");
    EXPECT_EQ(queue.outstandingCount(), 0u);

    // Set on a request that is already done, a completion runs at once and only then.
    int lateCalls = 0;
    request->SetCompletion([&](WebRequest&) { ++lateCalls; });
    queue.Pump();
    EXPECT_EQ(lateCalls, 1);
    // A request is good for one trip: sending a finished one throws, and the first completion's
    // count stays at 1.
    EXPECT_THROW(queue.Send(request), std::logic_error);
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestQueueTest, ErrorStatusIsProtocolErrorKeepingCodeAndBody) {
    struct Case {
        std::string path;
        long code;
        std::string error;
        std::string body;
    };
    const Case cases[] = {
        {"/missing", 404, "HTTP/1.1 404 Not Found", ""},
        {"/status/403", 403, "HTTP/1.1 403 Forbidden", "failure 403"},
        {"/status/500", 500, "HTTP/1.1 500 Internal Server Error", "failure 500"},
        {"/status/503", 503, "HTTP/1.1 503 Service Unavailable", "failure 503"},
    };
    WebRequestQueue queue;
    for (const Case& c : cases) {
        // The status must win over decoding: "failure 403" is not a picture, yet a texture request
        // for it has to end as ProtocolError and not as DataProcessingError.
        for (bool texture : {false, true}) {
            auto request = texture ? queue.GetTexture(Url(c.path)) : queue.Get(Url(c.path));
            ASSERT_TRUE(PumpUntilDone(queue, *request)) << c.path;
            EXPECT_EQ(request->result(), Result::ProtocolError) << c.path;
            EXPECT_EQ(request->responseCode(), c.code) << c.path;
            EXPECT_EQ(request->error(), c.error) << c.path;
            if (!c.body.empty()) {
                EXPECT_EQ(request->text(), c.body) << c.path;
            }
            EXPECT_TRUE(request->image().empty());
        }
    }
}

TEST_F(WebRequestQueueTest, RefusedConnectionIsConnectionError) {
    // A socket bound to a port but not listening: connections to it are refused, and no other
    // program can take the port while the test runs.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address asks for port 0, so the system chooses a free one; getsockname then reads
    // it back, in network byte order, hence ntohs below.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int closedPort = ntohs(address.sin_port);

    WebRequestQueue queue;
    auto request = queue.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/feed.json");
    // The outcome is kept in a variable so that the socket is closed before ASSERT_TRUE, which
    // returns from the test on failure. The socket must stay open until then to keep the port
    // reserved.
    const bool done = PumpUntilDone(queue, *request);
    ::close(fd);
    ASSERT_TRUE(done);
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Cannot connect to destination host");
    // No HTTP answer arrived, so there is no status and the code stays 0.
    EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestQueueTest, SlowServerEndsAsTimeoutBeforeItAnswers) {
    WebRequestQueue queue;
    // Well below the 2 s hold of /slow, which leaves a wide margin on a busy machine.
    queue.settings.timeoutSeconds = 0.3;
    auto request = queue.Get(Url("/slow"));
    ASSERT_TRUE(PumpUntilDone(queue, *request));
    // The handler holds its answer for 2 s: ending before it shows the timeout cut the wait.
    EXPECT_FALSE(slowFinished_);
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Request timeout");
}

TEST_F(WebRequestQueueTest, BodyOverTheSizeCapIsRefused) {
    struct Case {
        std::string path;
        std::size_t cap;
        bool accepted;
    };
    // Both routes send 65536 bytes. A cap of 65536 accepts them and 65535 refuses them, so the cap
    // is inclusive with or without an announced length.
    const Case cases[] = {
        {"/big", 1024, false},         // Content-Length over the cap
        {"/big-chunked", 1024, false}, // no Content-Length: cut while arriving
        {"/big", 64 * 1024, true},     // exactly at the cap
        {"/big-chunked", 64 * 1024, true},
        {"/big-chunked", 64 * 1024 - 1, false},
    };
    for (const Case& c : cases) {
        WebRequestQueue queue;
        queue.settings.maxResponseBytes = c.cap;
        for (bool texture : {false, true}) {
            auto request = texture ? queue.GetTexture(Url(c.path)) : queue.Get(Url(c.path));
            ASSERT_TRUE(PumpUntilDone(queue, *request)) << c.path;
            // Holds for refused downloads too: whatever part of the body is kept may not exceed
            // the cap.
            EXPECT_LE(request->text().size(), c.cap) << c.path;
            if (c.accepted && !texture) {
                EXPECT_EQ(request->result(), Result::Success) << c.path << " " << c.cap;
                EXPECT_EQ(request->text().size(), 64u * 1024u);
            } else if (c.accepted) {
                // The body passed the cap but is only repeated letters, so a texture request gets
                // as far as the decoder and fails there. This error, rather than the size error,
                // shows that the cap let it through.
                EXPECT_EQ(request->error(), "Could not decode image");
            } else {
                EXPECT_EQ(request->result(), Result::DataProcessingError) << c.path;
                EXPECT_EQ(request->error(),
                          "Response exceeds the size limit of " + std::to_string(c.cap) + " bytes")
                    << c.path;
            }
        }
    }
}

TEST_F(WebRequestQueueTest, TextureDecodesPngAndJpeg) {
    WebRequestQueue queue;
    auto png = queue.GetTexture(Url("/thumb.png"));
    auto jpeg = queue.GetTexture(Url("/thumb.jpg"));
    ASSERT_TRUE(PumpUntilDone(queue, *png));
    ASSERT_TRUE(PumpUntilDone(queue, *jpeg));

    ASSERT_EQ(png->result(), Result::Success) << png->error();
    ASSERT_EQ(png->image().width, 3);
    ASSERT_EQ(png->image().height, 2);
    // Pixel (2, 1), the last of the 3 x 2 picture, at byte 20; a wrong row order or channel order
    // would change its value.
    const std::uint8_t* p = &png->image().pixels[(1 * 3 + 2) * 4];
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), testimages::PatternPixel(2, 1));
    EXPECT_EQ(png->text(), testimages::Png(3, 2)); // the raw bytes stay available

    ASSERT_EQ(jpeg->result(), Result::Success) << jpeg->error();
    ASSERT_EQ(jpeg->image().width, 8);
    ASSERT_EQ(jpeg->image().height, 4);
    // Pixel (6, 2) of the 8 x 4 picture, at byte (2 * 8 + 6) * 4 = 88. JPEG is lossy, so the
    // colours get a tolerance, while the added alpha must be exactly 255.
    const std::uint8_t* q = &jpeg->image().pixels[(2 * 8 + 6) * 4];
    EXPECT_NEAR(q[0], 30, 6);
    EXPECT_NEAR(q[1], 160, 6);
    EXPECT_NEAR(q[2], 220, 6);
    EXPECT_EQ(q[3], 255);
}

TEST_F(WebRequestQueueTest, UndecodableTextureIsDataProcessingError) {
    engine::Engine engine; // collects the log
    WebRequestQueue queue;
    auto corrupt = queue.GetTexture(Url("/corrupt.png"));
    auto text = queue.GetTexture(Url("/text"));
    // The 3 x 2 picture has 6 pixels, one over this limit. The same file decodes in
    // TextureDecodesPngAndJpeg, so only the limit can make it fail here.
    queue.settings.maxImagePixels = 5;
    auto tooLarge = queue.GetTexture(Url("/thumb.png"));
    for (const auto& request : {corrupt, text}) {
        ASSERT_TRUE(PumpUntilDone(queue, *request));
        EXPECT_EQ(request->result(), Result::DataProcessingError) << request->url();
        EXPECT_EQ(request->error(), "Could not decode image");
        // The download itself worked, so the code stays 200 even though the result is an error.
        EXPECT_EQ(request->responseCode(), 200);
        EXPECT_TRUE(request->image().empty());
    }
    ASSERT_TRUE(PumpUntilDone(queue, *tooLarge));
    EXPECT_EQ(tooLarge->result(), Result::DataProcessingError);
    EXPECT_EQ(tooLarge->error(), "Image of 3x2 pixels exceeds the limit of 5 pixels");
    // One line for each picture that did not decode.
    EXPECT_EQ(engine.log().Count("Could not decode the picture from "), 3u);
    // The log line carries the address followed by the decoder's reason, which lets a reader tell
    // which picture failed and why.
    EXPECT_EQ(engine.log().Count("/corrupt.png: Could not decode image"), 1u);
}

TEST_F(WebRequestQueueTest, AddressesOtherThanHttpFailAtOnceWithoutNetwork) {
    struct Case {
        std::string url;
        std::string error;
    };
    const std::string unsupported =
        "Unsupported protocol: only http and https addresses are allowed";
    const Case cases[] = {
        {"file:///etc/passwd", unsupported},
        {"ftp://127.0.0.1/feed.json", unsupported},
        {"javascript:alert(1)", unsupported},
        {"data:text/plain,hello", unsupported},
        {"http://", "Malformed URL"},
        {"", "Malformed URL"},
        {" http://127.0.0.1/", "Malformed URL"},
    };
    WebRequestQueue queue;
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (const Case& c : cases)
        requests.push_back(queue.Get(c.url));
    // A texture request must pass the same address check. It sits one past the end of cases, so
    // the loop below compares it with the unsupported text instead of a table entry.
    requests.push_back(queue.GetTexture("file:///etc/passwd"));

    // Pump returns how many requests it finished, here the 7 cases plus the texture.
    EXPECT_EQ(queue.Pump(), requests.size()); // all of them on the very first Pump
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const WebRequest& request = *requests[i];
        EXPECT_TRUE(request.isDone());
        EXPECT_EQ(request.result(), Result::ConnectionError) << request.url();
        EXPECT_EQ(request.error(), i < std::size(cases) ? cases[i].error : unsupported);
        EXPECT_TRUE(request.text().empty());
    }
}

TEST_F(WebRequestQueueTest, OfflineEveryRequestFailsAtTheNextPumpWithoutReachingTheServer) {
    WebRequestQueue queue;
    queue.settings.offline = true;
    auto text = queue.Get(Url("/text"));
    auto texture = queue.GetTexture(Url("/thumb.png"));
    // The address check comes before the offline check: this one must report its protocol and not
    // "Offline".
    auto file = queue.Get("file:///etc/passwd");
    // One Pump without any waiting finishes all three, since none of them needs the network.
    EXPECT_EQ(queue.Pump(), 3u);
    for (const auto& request : {text, texture}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), Result::ConnectionError) << request->url();
        EXPECT_EQ(request->error(), "Offline");
        EXPECT_EQ(request->responseCode(), 0) << "the server was reached";
        EXPECT_TRUE(request->text().empty());
    }
    EXPECT_EQ(file->error(), "Unsupported protocol: only http and https addresses are allowed");
    // Back online, the same address is fetched.
    queue.settings.offline = false;
    auto again = queue.Get(Url("/text"));
    ASSERT_TRUE(PumpUntilDone(queue, *again));
    EXPECT_EQ(again->text(), "mission feed");
}

TEST_F(WebRequestQueueTest, RedirectsAreFollowedToHttpOnly) {
    WebRequestQueue queue;
    auto redirect = queue.Get(Url("/redirect"));
    auto toFile = queue.Get(Url("/redirect-file"));
    ASSERT_TRUE(PumpUntilDone(queue, *redirect));
    ASSERT_TRUE(PumpUntilDone(queue, *toFile));
    EXPECT_EQ(redirect->result(), Result::Success);
    EXPECT_EQ(redirect->text(), "mission feed");
    EXPECT_EQ(toFile->result(), Result::ConnectionError);
    // Shorter than the message for an address that is refused when queued: here the first address
    // was valid and the refusal comes while following the redirect.
    EXPECT_EQ(toFile->error(), "Unsupported protocol");
    // A passwd file normally has a root: entry, so finding one would mean that the local file had
    // been read.
    EXPECT_EQ(toFile->text().find("root:"), std::string::npos);
}

TEST_F(WebRequestQueueTest, PumpNeverWaitsAndDestructionAbortsWhatIsInFlight) {
    // Held by pointer so that the queue can be destroyed in the middle of the test while the
    // request lives on.
    auto queue = std::make_unique<WebRequestQueue>();
    auto request = queue->Get(Url("/slow"));
    int calls = 0;
    request->SetCompletion([&](WebRequest&) { ++calls; });

    const auto end = std::chrono::steady_clock::now() + 10s;
    // Pumps until the handler reports in, so that the request is truly in flight, and not merely
    // queued, when the queue is destroyed.
    while (!slowEntered_ && std::chrono::steady_clock::now() < end) {
        queue->Pump();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(slowEntered_);
    // The server is holding the answer; Pump returns without it.
    EXPECT_EQ(queue->Pump(), 0u);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(queue->outstandingCount(), 1u);

    queue.reset();
    // The server still holds its answer: the destructor did not wait for it.
    EXPECT_FALSE(slowFinished_);
    // The test's shared pointer keeps the request alive, and the destructor must leave it finished
    // with an error, so that code polling isDone() does not wait forever.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    // Aborting skips the completion, so destroying the queue does not call into objects that may
    // be going away with it.
    EXPECT_EQ(calls, 0);
}

TEST_F(WebRequestQueueTest, CallbacksMaySendFollowUpRequests) {
    // The shape of the more-missions screen: the feed arrives, then each entry fetches its own
    // thumbnail, all at once.
    WebRequestQueue queue;
    std::vector<std::shared_ptr<WebRequest>> followUps;
    auto feed = queue.Get(Url("/text"));
    // Runs inside Pump and queues 13 more requests from there, so Pump must cope with its queue
    // growing while it delivers completions. The ASSERT_EQ leaves only this lambda; the size check
    // after the pumping then stops the test.
    feed->SetCompletion([&](WebRequest& done) {
        ASSERT_EQ(done.text(), "mission feed");
        for (int i = 0; i < 12; ++i)
            followUps.push_back(queue.Get(Url("/echo/" + std::to_string(i))));
        followUps.push_back(queue.GetTexture(Url("/thumb.png")));
    });
    ASSERT_TRUE(PumpUntilDone(queue, *feed));
    ASSERT_EQ(followUps.size(), 13u);
    for (const auto& request : followUps)
        ASSERT_TRUE(PumpUntilDone(queue, *request));
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(followUps[static_cast<std::size_t>(i)]->result(), Result::Success);
        // Matched by the order of sending, not of arrival: each answer must land in the request
        // that asked for it, even when 13 downloads overlap.
        EXPECT_EQ(followUps[static_cast<std::size_t>(i)]->text(), "item-" + std::to_string(i));
    }
    EXPECT_EQ(followUps.back()->image().width, 3);
    EXPECT_EQ(queue.outstandingCount(), 0u);
}

TEST_F(WebRequestQueueTest, ThrowingCallbackDoesNotLoseTheOthers) {
    WebRequestQueue queue;
    // Refused addresses finish without the network, so both completions fall into the same Pump,
    // which is what this test needs.
    auto first = queue.Get("file:///a");
    auto second = queue.Get("file:///b");
    bool secondRan = false;
    first->SetCompletion([](WebRequest&) { throw std::runtime_error("broken handler"); });
    second->SetCompletion([&](WebRequest&) { secondRan = true; });
    // The exception reaches the caller of Pump, but by then both requests must be done and the
    // second callback must have run, though the first one threw.
    EXPECT_THROW(queue.Pump(), std::runtime_error);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_TRUE(secondRan);
    // Nothing may be left over: the failed completion is not retried, and neither request stays
    // outstanding.
    EXPECT_EQ(queue.Pump(), 0u);
    EXPECT_EQ(queue.outstandingCount(), 0u);
}

} // namespace

/*
 * Measures the web request layer at three levels: an idle pump, the decoding of one PNG, and whole
 * GET requests answered by an HTTP server inside this process. The same generated thumbnail feeds
 * the decoder directly and is served as the texture answer. In the round trip the server runs on
 * its own thread while the benchmark thread pumps the queue until each request is done, so only
 * one request is in flight at a time.
 */
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stb_image_write.h>

#include "engine/render/ImageDecoder.h"
#include "engine/net/WebRequestQueue.h"

namespace {

// A 128 x 128 thumbnail with some structure, as PNG bytes.
std::string Thumbnail() {
    std::vector<unsigned char> pixels(128 * 128 * 4);
    for (int i = 0; i < 128 * 128; ++i) {
        pixels[i * 4 + 0] = static_cast<unsigned char>(i % 128 * 2);
        // Red follows the column and green the row; blue wraps at 256. Pixel 129 is column 1, row
        // 1, and gets 2, 2, 135.
        pixels[i * 4 + 1] = static_cast<unsigned char>(i / 128 * 2);
        pixels[i * 4 + 2] = static_cast<unsigned char>((i * 7) % 256);
        pixels[i * 4 + 3] = 255;
    }
    std::string png;
    // The encoder hands its output to the callback, which appends it to the string passed as
    // context. The last argument is the row stride in bytes, 128 * 4 = 512.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &png, 128, 128, 4, pixels.data(), 128 * 4);
    return png;
}

// What the frame loop pays every frame while nothing is arriving.
void BM_PumpIdle(benchmark::State& state) {
    engine::WebRequestQueue queue;
    for (auto _ : state)
        benchmark::DoNotOptimize(queue.Pump());
}
BENCHMARK(BM_PumpIdle);

// Decoding one feed thumbnail (done on the worker thread).
void BM_DecodeThumbnailPng(benchmark::State& state) {
    const std::string png = Thumbnail();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()),
                                              png.size());
    engine::DecodedImage image;
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ImageDecoder::DecodeRgba8(bytes, image, error));
    // Counts compressed PNG bytes, not decoded pixels.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
}
BENCHMARK(BM_DecodeThumbnailPng);

// A GET to a server on 127.0.0.1, from Send to delivery by Pump (spinning, no sleep).
void BM_LocalGetRoundTrip(benchmark::State& state) {
    const bool texture = state.range(0) != 0;
    const std::string png = Thumbnail();
    httplib::Server server;
    server.Get("/feed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(2048, 'f'), "application/json");
    });
    server.Get("/thumb.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    });
    server.set_tcp_nodelay(true); // otherwise Nagle and delayed ACKs add ~40 ms per answer
    // Binding before the thread starts makes the chosen port known here for the URL.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
    const std::string url =
        "http://127.0.0.1:" + std::to_string(port) + (texture ? "/thumb.png" : "/feed");
    {
        // The inner scope destroys the queue while the server is still running; the server is
        // stopped only afterwards.
        engine::WebRequestQueue queue;
        for (auto _ : state) {
            auto request = texture ? queue.GetTexture(url) : queue.Get(url);
            while (!request->isDone())
                queue.Pump();
            if (request->result() != engine::WebRequest::Result::Success) {
                state.SkipWithError(request->error().c_str());
                // Leaves the loop instead of returning, because the server must still be stopped
                // and its thread joined: destroying a joinable std::thread ends the program.
                break;
            }
        }
    }
    server.stop();
    thread.join();
}
BENCHMARK(BM_LocalGetRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

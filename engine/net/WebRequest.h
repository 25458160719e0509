#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "engine/render/ImageDecoder.h"

namespace engine {

// One GET request and, once it has finished, its outcome. Build it with Get() or GetTexture(),
// send it with WebRequestQueue::Send(), then either poll isDone() (a routine waiting for it) or
// give it a completion callback. The queue and the caller share the request; every field below
// is written on the main thread only (by WebRequestQueue::Pump), so it may be read there freely.
class WebRequest {
public:
    enum class Result {
        InProgress,          // not sent yet, or still running
        Success,             // a 2xx/3xx answer arrived in full (and, for textures, decoded)
        ConnectionError,     // no answer: refused, unreachable, timed out, bad address, aborted
        ProtocolError,       // the server answered 4xx/5xx; responseCode() keeps the code
        DataProcessingError, // the answer was too large, or a texture did not decode
    };

    using Completion = std::function<void(WebRequest&)>;

    // Building. Get() keeps the body as text/bytes; GetTexture() also decodes it as a picture.
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> GetTexture(std::string url);

    // What was asked.
    const std::string& url() const { return url_; }
    bool isTexture() const { return texture_; }

    // Progress and outcome. isDone() turns true during the Pump() that delivers the request, just
    // before its completion callback runs; the other values are final from then on.
    bool isDone() const { return done_; }
    Result result() const { return result_; }
    const std::string& error() const { return error_; } // empty on success
    long responseCode() const { return responseCode_; } // 0 when no answer arrived
    const std::string& text() const { return body_; }   // kept for errors too, when any
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    const DecodedImage& image() const { return image_; } // textures that succeeded only

    // Runs `completion` once, on the main thread, when the request finishes (from Pump). Set on a
    // request that is already done (also from inside its own completion), it runs at once. A
    // queue destroyed with the request still outstanding marks it aborted and does not run it.
    void SetCompletion(Completion completion);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

private:
    friend class WebRequestQueue;
    WebRequest(std::string url, bool texture) : url_(std::move(url)), texture_(texture) {}

    const std::string url_;
    const bool texture_;
    bool sent_ = false;
    bool done_ = false;
    Result result_ = Result::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::string body_;
    DecodedImage image_;
    Completion completion_;
};

} // namespace engine

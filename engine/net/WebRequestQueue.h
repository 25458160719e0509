#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/render/ImageDecoder.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace detail {
struct WebRequestOutcome;
struct WebRequestQueueState;
} // namespace detail

// Limits applied to every request; each request takes a copy when it is sent.
struct WebRequestSettings {
    double timeoutSeconds = 30;        // whole request, connecting included; 0 = no limit
    double connectTimeoutSeconds = 10; // reaching the host; 0 = libcurl's default
    std::size_t maxResponseBytes = std::size_t{8} * 1024 * 1024;  // body cap, checked as it arrives
    std::size_t maxImagePixels = ImageDecoder::kDefaultMaxPixels; // textures: width * height
    long maxRedirects = 10; // redirects are followed to http/https addresses only
    std::string userAgent = "fieldops/1.0";
    // No network at all: every request fails at the next Pump() with a connection error,
    // "Offline", as on a device without a connection. Runs that must come out the same every
    // time (autoplay, its recordings) switch it on, so no answer's arrival depends on a server.
    bool offline = false;
};

// Runs web requests on one worker thread and hands them back on the main thread.
//
// The worker thread starts with the first request that needs the network. The main thread never
// waits on the network: Send() only queues, and Pump() - called once between frames - delivers
// whatever has finished, running completion callbacks right there. Destroying the queue aborts
// every outstanding request at once (a slow server does not hold it up) and joins the thread.
// All methods are for the main thread.
class WebRequestQueue {
public:
    explicit WebRequestQueue(WebRequestSettings settings = {});
    ~WebRequestQueue();
    WebRequestQueue(const WebRequestQueue&) = delete;
    WebRequestQueue& operator=(const WebRequestQueue&) = delete;

    // Limits for requests sent from now on.
    WebRequestSettings settings;

    // Sending. A request is sent once (a second Send throws std::logic_error). An address that
    // UrlPolicy refuses fails without touching the network and is delivered by the next Pump().
    std::shared_ptr<WebRequest> Send(std::shared_ptr<WebRequest> request);
    std::shared_ptr<WebRequest> Get(std::string url) {
        return Send(WebRequest::Get(std::move(url)));
    }
    std::shared_ptr<WebRequest> GetTexture(std::string url) {
        return Send(WebRequest::GetTexture(std::move(url)));
    }

    // Delivering, once between frames. Marks finished requests done and runs their callbacks in
    // the order they finished; returns how many were delivered. A callback may send new requests.
    // If callbacks throw, the remaining ones still run and the first exception is rethrown after.
    std::size_t Pump();

    // Requests sent and not yet delivered.
    std::size_t outstandingCount() const { return outstanding_; }

private:
    void StartWorker();
    static void Deliver(detail::WebRequestOutcome& outcome);

    std::unique_ptr<detail::WebRequestQueueState>
        state_; // worker thread, hand-over lists, libcurl handles
    std::size_t outstanding_ = 0;
    bool pumping_ = false;
};

} // namespace engine

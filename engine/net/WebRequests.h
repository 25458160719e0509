#pragma once
// Web requests as the game sends them: through the current engine's queue, delivered between
// frames (before anything else in a frame), never blocking the frame loop.
//
//   auto request = engine::WebRequests::Get(feedUrl);
//   co_await request->Wait();                 // inside a routine
//   if (request->result() == engine::WebRequest::Result::Success) Parse(request->text());
//
// Settings (timeout, size cap) live on the engine's queue: WebRequests::settings().
#include <memory>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestQueue.h"

namespace engine {

class Texture2D;

class WebRequests {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> GetTexture(std::string url);
    // Limits for requests sent from now on.
    static WebRequestSettings& settings();
    // Waits (in a routine) until the request is done.
    static WaitUntil Wait(std::shared_ptr<WebRequest> request) {
        return WaitUntil{[request] { return request->isDone(); }};
    }
    // A texture holding the picture of a finished texture request; nullptr when it failed.
    static std::unique_ptr<Texture2D> TextureOf(const WebRequest& request);
};

// The engine's queue, pumped at the start of every frame.
class WebRequestService : public EngineService {
public:
    explicit WebRequestService(Engine&) {}
    WebRequestQueue queue;
    void BeginFrame() override { queue.Pump(); }
};

} // namespace engine

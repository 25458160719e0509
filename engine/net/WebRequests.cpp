/*
 * Forwards to the queue of the current Engine, looked up on each call, and turns a finished
 * picture into a texture.
 */
#include "engine/net/WebRequests.h"

#include "engine/render/Texture2D.h"

namespace engine {

static WebRequestQueue& Queue() {
    return Engine::Current().GetService<WebRequestService>().queue;
}

std::shared_ptr<WebRequest> WebRequests::Get(std::string url) {
    return Queue().Get(std::move(url));
}

std::shared_ptr<WebRequest> WebRequests::GetTexture(std::string url) {
    return Queue().GetTexture(std::move(url));
}

WebRequestSettings& WebRequests::settings() {
    return Queue().settings;
}

std::unique_ptr<Texture2D> WebRequests::TextureOf(const WebRequest& request) {
    // Returns null while the request is running, after a failure and for plain requests, so the
    // image below is a decoded one.
    if (!request.isDone() || request.result() != WebRequest::Result::Success ||
        !request.isTexture())
        return nullptr;
    const DecodedImage& image = request.image();
    return Texture2D::CreateFromRgba(image.width, image.height, image.pixels);
}

} // namespace engine

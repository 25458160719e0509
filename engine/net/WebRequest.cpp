/*
 * Builds requests owned through shared_ptr and decides whether a completion runs at once or waits
 * for the queue.
 */
#include "engine/net/WebRequest.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // make_shared could not reach the private constructor.
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), false));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), true));
}

void WebRequest::SetCompletion(Completion completion) {
    if (done_) {
        if (completion) completion(*this);
        return;
    }
    completion_ = std::move(completion);
}

} // namespace engine

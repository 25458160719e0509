/*
 * Carries GET requests through libcurl on one worker thread and brings the outcomes back to the
 * main thread. Send() wraps a request in a transfer and puts it in `pending`; RunWorker takes it
 * over, drives it with the multi handle and has Conclude() turn it into an outcome in `finished`,
 * which Pump() moves into the request before running its callback. Requests refused up front skip
 * the worker and go straight to `finished`. One mutex guards both lists and the stop flag. The
 * worker never writes a WebRequest's fields, so callers read them without a lock.
 */
#include "engine/net/WebRequestQueue.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <exception>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/core/UrlPolicy.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Shared state
// ---------------------------------------------------------------------------------------------

namespace detail {

// The outcome of one request, made on the worker and copied into the WebRequest by Pump().
struct WebRequestOutcome {
    std::shared_ptr<WebRequest> request;
    WebRequest::Result result = WebRequest::Result::InProgress;
    std::string error;
    long responseCode = 0;
    std::string body;
    DecodedImage image;
    bool undecodable = false; // a picture was asked for and the body is none (or too large)
};

// One transfer in the hands of the worker thread.
struct WebTransfer {
    std::shared_ptr<WebRequest> request;
    WebRequestSettings settings;
    // While this handle lives, libcurl holds raw pointers to the struct and to errorBuffer. The
    // struct must therefore keep its address, which is why the lists hold it by unique_ptr: a
    // growing vector moves the pointers, not the transfers.
    CURL* easy = nullptr;
    std::string body;
    std::string statusLine; // of the last response (after redirects)
    bool oversize = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct WebRequestQueueState {
    // Guarded by mutex: main thread -> worker (pending, stop) and worker -> main (finished).
    std::mutex mutex;
    std::vector<std::unique_ptr<WebTransfer>> pending;
    std::vector<WebRequestOutcome> finished;
    bool stop = false;

    // The worker's own; the main thread reads `active` only after joining.
    std::vector<std::unique_ptr<WebTransfer>> active;

    // Main thread only.
    std::vector<WebRequestOutcome> delivering;
    CURLM* multi = nullptr; // created with the thread; curl_multi_wakeup may be called from any
    std::thread thread;
};

} // namespace detail

namespace {

using detail::WebTransfer;
using Transfer = detail::WebTransfer;
using Finished = detail::WebRequestOutcome;
using State = detail::WebRequestQueueState;

// ---------------------------------------------------------------------------------------------
// Worker side
// ---------------------------------------------------------------------------------------------

long ToMilliseconds(double seconds) {
    // Written as a negated comparison so that NaN also gives 0, along with zero and negative
    // values.
    if (!(seconds > 0)) return 0;
    // Rounds up so that a tiny limit does not become 0, which libcurl reads as "no limit" or "use
    // the default": 0.0004 s is 0.4 ms and gives 1. Capping at 1e9 seconds keeps infinity out of
    // the conversion.
    return std::max(1L, static_cast<long>(std::ceil(std::min(seconds, 1e9) * 1000.0)));
}

// Called by libcurl for each piece of the body. Returning anything but the number of bytes offered
// makes it abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Compares with the room left instead of adding sizes, so nothing can wrap. With a cap of 100
    // and 90 bytes stored, 10 are left: a piece of 10 is taken, a piece of 20 is refused.
    if (bytes > transfer.settings.maxResponseBytes -
                    std::min(transfer.body.size(), transfer.settings.maxResponseBytes)) {
        transfer.oversize = true;
        return 0; // aborts the transfer with CURLE_WRITE_ERROR
    }
    try {
        transfer.body.append(data, bytes);
    } catch (...) {
        // An exception must not unwind through libcurl's C code. `oversize` stays false here, so
        // Conclude() reports this abort as a ConnectionError.
        return 0;
    }
    return bytes;
}

// Called once per header line, which is not null-terminated. Each status line replaces the one
// before, so after a 301 that leads to a 404 only the 404 line is left for StatusText().
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    if (line.substr(0, 5) == "HTTP/") {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.remove_suffix(1);
        try {
            transfer.statusLine.assign(line);
        } catch (...) {
            return 0;
        }
    }
    return bytes;
}

// Returns an empty string, not null, for codes it does not list, since StatusText() dereferences
// the result.
const char* ReasonPhrase(long code) {
    switch (code) {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 410:
        return "Gone";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "";
    }
}

// "HTTP/1.1 404 Not Found" as the server sent it; HTTP/2 carries no reason phrase, so one is
// added for the common codes.
std::string StatusText(const std::string& statusLine, long code) {
    std::string text = statusLine.empty() ? "HTTP " + std::to_string(code) : statusLine;
    const auto firstSpace = text.find(' ');
    // A second space means a reason already follows the code. With no status line and code 404 the
    // text starts as "HTTP 404", has one space and becomes "HTTP 404 Not Found"; 418 is not in the
    // table and stays "HTTP 418".
    const bool hasReason =
        firstSpace != std::string::npos && text.find(' ', firstSpace + 1) != std::string::npos;
    if (!hasReason && *ReasonPhrase(code) != '\0') text += std::string(" ") + ReasonPhrase(code);
    return text;
}

std::string DescribeCurlError(CURLcode code, const char* detail) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "Request timeout";
    case CURLE_COULDNT_CONNECT:
        return "Cannot connect to destination host";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Cannot resolve destination host";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Cannot resolve proxy";
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "Unsupported protocol";
    case CURLE_URL_MALFORMAT:
        return "Malformed URL";
    case CURLE_TOO_MANY_REDIRECTS:
        return "Redirect limit exceeded";
    case CURLE_GOT_NOTHING:
        return "No response from destination host";
    case CURLE_SEND_ERROR:
        return "Failed to send data";
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return "Failed to receive data";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return "Unable to complete SSL connection";
    default:
        break;
    }
    // Codes without a fixed wording get libcurl's general text, plus the detail from the
    // transfer's error buffer. That buffer starts zeroed, so it reads as empty when libcurl wrote
    // nothing.
    std::string text = curl_easy_strerror(code);
    if (detail != nullptr && *detail != '\0') text += std::string(": ") + detail;
    return text;
}

// Turns a completed transfer into its outcome; decodes textures here, off the main thread.
Finished Conclude(Transfer& transfer, CURLcode code) {
    using Result = WebRequest::Result;
    Finished finished;
    finished.request = std::move(transfer.request);
    // Needs the easy handle still open, so the worker cleans it up only after this function
    // returns.
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &finished.responseCode);
    finished.body = std::move(transfer.body);

    // Tested first because a body cut off by OnBody also arrives as a failed transfer and would
    // otherwise count as a ConnectionError. CURLE_FILESIZE_EXCEEDED is the same limit, noticed by
    // libcurl itself.
    if (transfer.oversize || code == CURLE_FILESIZE_EXCEEDED) {
        finished.result = Result::DataProcessingError;
        finished.error = "Response exceeds the size limit of " +
                         std::to_string(transfer.settings.maxResponseBytes) + " bytes";
    } else if (code != CURLE_OK) {
        finished.result = Result::ConnectionError;
        finished.error = DescribeCurlError(code, transfer.errorBuffer);
    } else if (finished.responseCode >= 400) {
        // libcurl ends a 404 with CURLE_OK, so the code has to be checked here. It comes before
        // the texture branch so that an error page is not decoded as a picture; the body is kept
        // either way.
        finished.result = Result::ProtocolError;
        finished.error = StatusText(transfer.statusLine, finished.responseCode);
    } else if (finished.request->isTexture()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(finished.body.data());
        if (ImageDecoder::DecodeRgba8({bytes, finished.body.size()}, finished.image, finished.error,
                                      transfer.settings.maxImagePixels)) {
            finished.result = Result::Success;
        } else {
            finished.result = Result::DataProcessingError;
            finished.undecodable = true;
        }
    } else {
        finished.result = Result::Success;
    }
    return finished;
}

// Sets every option and returns false if one was refused, in which case the transfer must not
// start. A negative maxRedirects is raised to 0, as libcurl takes -1 for "unlimited"; at 0
// redirects are not followed, and a 302 is itself the answer.
bool Configure(Transfer& t) {
    CURL* e = t.easy;
    const WebRequestSettings& s = t.settings;
    bool ok = true;
    auto set = [&](CURLcode rc) { ok = ok && rc == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.request->url().c_str()));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
    set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader));
    set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
    // Only http and https, for the first address and for every redirect: a feed entry must never
    // lead to a local file or another protocol.
#if LIBCURL_VERSION_NUM >= 0x075500
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS}));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS}));
#endif
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, s.maxRedirects > 0 ? 1L : 0L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, std::max(0L, s.maxRedirects)));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ToMilliseconds(s.timeoutSeconds)));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(s.connectTimeoutSeconds)));
    // A Content-Length over the cap is refused before the body arrives; OnBody enforces the cap
    // for answers without one (chunked, or closed by the server).
    if (s.maxResponseBytes > 0)
        set(curl_easy_setopt(
            e, CURLOPT_MAXFILESIZE_LARGE,
            static_cast<curl_off_t>(std::min<std::size_t>(
                s.maxResponseBytes,
                static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())))));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, s.userAgent.c_str()));
    set(curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1"));
#if LIBCURL_VERSION_NUM >= 0x075700
    // Do not wait for a pending name lookup when a transfer is torn down.
    set(curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L));
#endif
    return ok;
}

// Takes the handle out of the multi handle before destroying it, the order libcurl requires, and
// clears the pointer so that a second call does nothing.
void Release(CURLM* multi, Transfer& transfer) {
    if (transfer.easy == nullptr) return;
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

void RunWorker(State& state) {
    // A write to a socket the server has closed must not end the game.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // The mask applies to this thread only. A write to a closed socket then fails with an error
    // that libcurl reports, instead of raising the signal's default action.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    std::vector<std::unique_ptr<Transfer>> incoming;
    // Each round takes over new transfers, lets libcurl advance the running ones, collects those
    // that ended and sleeps. A wakeup sent while the thread is busy makes the next poll return at
    // once, so a request queued after the swap is not left waiting.
    for (;;) {
        {
            std::lock_guard lock(state.mutex);
            if (state.stop) break;
            // `incoming` is empty here, so the swap empties `pending` and holds the lock only
            // briefly.
            incoming.swap(state.pending);
        }
        for (auto& transfer : incoming) {
            transfer->easy = curl_easy_init();
            if (transfer->easy != nullptr && Configure(*transfer) &&
                curl_multi_add_handle(state.multi, transfer->easy) == CURLM_OK) {
                state.active.push_back(std::move(transfer));
                continue;
            }
            // Reached when any of the three steps failed. The handle was not added to the multi
            // handle, so cleaning it up is enough, and the request still gets an outcome for
            // Pump() to deliver.
            Finished failed;
            failed.request = std::move(transfer->request);
            failed.result = WebRequest::Result::ConnectionError;
            failed.error = "Could not start the request";
            if (transfer->easy != nullptr) curl_easy_cleanup(transfer->easy);
            std::lock_guard lock(state.mutex);
            state.finished.push_back(std::move(failed));
        }
        incoming.clear();

        int running = 0;
        curl_multi_perform(state.multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(state.multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message does not outlive curl_multi_remove_handle: copy what is needed first.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            curl_multi_remove_handle(state.multi, easy);
            // Runs without the lock: decoding a large picture may take a while, and Send() and
            // Pump() must not wait for it.
            Finished finished = Conclude(*transfer, code);
            curl_easy_cleanup(easy);
            transfer->easy = nullptr;
            // Destroys the transfer, so `transfer` dangles from here on. The request and body have
            // already moved into `finished`.
            std::erase_if(state.active, [&](const auto& t) { return t.get() == transfer; });
            std::lock_guard lock(state.mutex);
            state.finished.push_back(std::move(finished));
        }
        // Sleeps until a socket is ready, libcurl's next timeout, or curl_multi_wakeup().
        curl_multi_poll(state.multi, nullptr, 0, 1000, nullptr);
    }
    // Only the handles go. The transfers stay in `active` so that the destructor can mark their
    // requests aborted.
    for (auto& transfer : state.active)
        Release(state.multi, *transfer);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Main-thread side
// ---------------------------------------------------------------------------------------------

WebRequestQueue::WebRequestQueue(WebRequestSettings settings)
    : settings(std::move(settings)), state_(std::make_unique<State>()) {}

WebRequestQueue::~WebRequestQueue() {
    State& s = *state_;
    if (s.thread.joinable()) {
        {
            std::lock_guard lock(s.mutex);
            s.stop = true;
        }
        // Cuts the worker's poll short, which could otherwise delay the join by up to a second.
        curl_multi_wakeup(s.multi);
        s.thread.join();
    }
    // Requests that finished keep their outcome; the rest end as aborted. No callback runs: the
    // objects that registered them may already be gone.
    for (Finished& finished : s.finished) {
        finished.request->completion_ = nullptr;
        Deliver(finished);
    }
    // Callers may hold the request longer than the queue lives, so it must end as done or a
    // routine polling it would wait forever. Dropping the completion also frees what it captured,
    // possibly the request itself.
    auto markAborted = [](std::shared_ptr<WebRequest>& request) {
        if (!request) return;
        request->result_ = WebRequest::Result::ConnectionError;
        request->error_ = "Request aborted";
        request->done_ = true;
        request->completion_ = nullptr;
    };
    for (auto& transfer : s.pending)
        markAborted(transfer->request);
    for (auto& transfer : s.active)
        markAborted(transfer->request);
    // Comes last, after the worker has removed its easy handles.
    if (s.multi != nullptr) curl_multi_cleanup(s.multi);
}

void WebRequestQueue::StartWorker() {
    State& s = *state_;
    static std::once_flag globalInit;
    // libcurl's global setup belongs to the process, so several queues share one call.
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    if (s.multi == nullptr) s.multi = curl_multi_init();
    if (s.multi == nullptr) throw std::runtime_error("libcurl could not create a multi handle");
    // The multi handle must exist before this line, because the worker uses it straight away and
    // without a lock.
    s.thread = std::thread([&s] { RunWorker(s); });
}

std::shared_ptr<WebRequest> WebRequestQueue::Send(std::shared_ptr<WebRequest> request) {
    if (!request) throw std::invalid_argument("WebRequestQueue::Send: no request");
    if (request->sent_) throw std::logic_error("Web request already sent: " + request->url());
    State& s = *state_;

    const UrlPolicy::Verdict verdict = UrlPolicy::Check(request->url());
    if (verdict != UrlPolicy::Verdict::Ok || settings.offline) {
        Finished failed;
        failed.request = request;
        failed.result = WebRequest::Result::ConnectionError;
        // The verdict is looked at before the offline switch, so a malformed address is reported
        // as such even when offline.
        failed.error = verdict == UrlPolicy::Verdict::UnsupportedScheme
                           ? "Unsupported protocol: only http and https addresses are allowed"
                       : verdict == UrlPolicy::Verdict::Malformed ? "Malformed URL"
                                                                  : "Offline";
        std::lock_guard lock(s.mutex);
        s.finished.push_back(std::move(failed));
    } else {
        if (!s.thread.joinable()) StartWorker();
        auto transfer = std::make_unique<Transfer>();
        transfer->request = request;
        // A private copy lets the worker read the limits without a lock while the main thread
        // changes `settings`.
        transfer->settings = settings;
        {
            std::lock_guard lock(s.mutex);
            s.pending.push_back(std::move(transfer));
        }
        curl_multi_wakeup(s.multi);
    }
    // Set only once the request is queued: if starting the worker throws, the request still counts
    // as unsent and can be sent again.
    request->sent_ = true;
    ++outstanding_;
    return request;
}

// Moves the strings and pixels out, leaving the outcome drained, so each outcome is delivered
// once. Its `request` must not be null.
void WebRequestQueue::Deliver(Finished& finished) {
    WebRequest& request = *finished.request;
    request.result_ = finished.result;
    request.error_ = std::move(finished.error);
    request.responseCode_ = finished.responseCode;
    request.body_ = std::move(finished.body);
    request.image_ = std::move(finished.image);
    request.done_ = true;
}

std::size_t WebRequestQueue::Pump() {
    State& s = *state_;
    if (pumping_) return 0; // a callback pumping again delivers nothing twice
    {
        std::lock_guard lock(s.mutex);
        if (s.finished.empty()) return 0;
        // `delivering` is empty at this point. Callbacks run over it without the lock, and a
        // request that fails at once inside a callback lands in `finished`, so the loop's list
        // does not change and the next Pump() delivers it.
        s.delivering.swap(s.finished);
    }
    pumping_ = true;
    std::exception_ptr firstFault;
    const std::size_t count = s.delivering.size();
    for (Finished& finished : s.delivering) {
        const std::shared_ptr<WebRequest> request = finished.request;
        // Must come before Deliver(), which moves the error text away.
        if (finished.undecodable)
            Debug::LogWarning("Could not decode the picture from " + request->url() + ": " +
                              finished.error);
        Deliver(finished);
        // Lowered before the callback: with two requests outstanding, the first callback already
        // sees a count of 1.
        --outstanding_;
        // Taken out of the request first, so a callback may call SetCompletion() on it without
        // replacing the function that is running.
        WebRequest::Completion completion = std::move(request->completion_);
        request->completion_ = nullptr;
        if (!completion) continue;
        try {
            completion(*request);
        } catch (...) {
            if (!firstFault) firstFault = std::current_exception();
        }
    }
    s.delivering.clear();
    pumping_ = false;
    // Thrown only after the list and `pumping_` are reset; otherwise every later Pump() would
    // return 0.
    if (firstFault) std::rethrow_exception(firstFault);
    return count;
}

} // namespace engine

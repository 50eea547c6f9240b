/*
 * Runs HTTP GETs with libcurl and reports each outcome through the MainThreadQueue. get() puts a
 * Transfer in incoming and wakes the worker; run() starts it, drives it on the multi handle and
 * calls finish(), which either sends the same easy handle on to a redirect target or posts the
 * result. The two threads meet in the mutex-guarded incoming list, two atomic flags and the
 * request's own cancelled flag. The destructor has to join the thread before it touches the
 * transfers that are left.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

namespace tb {
namespace {

constexpr const char* kTooLarge = "response too large";
constexpr const char* kStopped = "HTTP client stopped";

bool globalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        ok = rc == CURLE_OK;
        if (!ok) Log::errorf("HTTP client: libcurl failed to start: {}", curl_easy_strerror(rc));
    });
    return ok;
}

// One GET on its way through the worker. libcurl holds raw pointers to this object and its
// errorBuffer, so it sits behind a unique_ptr and keeps its address while moving between lists.
// Nothing here frees easy: it must be cleaned up before the Transfer goes.
struct Transfer {
    std::shared_ptr<HttpRequest> request;
    HttpOptions options;
    CURL* easy = nullptr;
    std::string body;
    std::string currentUrl;
    int redirects = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t len = size * count;
    // Returning less than len makes libcurl abort the transfer with a write error.
    if (t->request->isCancelled()) return 0;
    // The cap is inclusive: with maxBytes 1000 and 900 bytes held, a chunk of 100 is kept and one
    // of 101 aborts. tooLarge lets finish() tell this write error from others and report
    // kTooLarge.
    if (t->body.size() + len > t->options.maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->body.append(data, len);
    return len;
}

std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, CURLU_DEFAULT_PORT) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// False when either address fails to parse. Paths and queries don't count; https without a port
// equals https with :443, since part() fills in the scheme's default port.
bool sameOrigin(const std::string& a, const std::string& b) {
    CURLU* ua = curl_url();
    CURLU* ub = curl_url();
    bool same = ua && ub && curl_url_set(ua, CURLUPART_URL, a.c_str(), 0) == CURLUE_OK &&
                curl_url_set(ub, CURLUPART_URL, b.c_str(), 0) == CURLUE_OK;
    if (same) {
        for (CURLUPart which : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
            const std::string pa = part(ua, which);
            same = same && !pa.empty() && pa == part(ub, which);
        }
    }
    curl_url_cleanup(ua);
    curl_url_cleanup(ub);
    return same;
}

struct CurlHttpClient::Worker {
    MainThreadQueue& queue;
    CURLM* multi = nullptr;
    std::thread thread;
    std::atomic<bool> stop{false};
    // Set by the cancel hook after the request's own flag, so a worker that sees this one also
    // finds the request cancelled.
    std::atomic<bool> cancelPending{false};

    std::mutex mutex;  // guards incoming
    std::vector<std::unique_ptr<Transfer>> incoming;
    // Worker thread only.
    std::vector<std::unique_ptr<Transfer>> running;

    explicit Worker(MainThreadQueue& q) : queue(q) {}

    ~Worker() {
        if (multi) curl_multi_cleanup(multi);
    }

    // Cuts short the wait in curl_multi_poll. libcurl remembers a wakeup sent between two polls,
    // so work queued just before a poll doesn't wait out the full second.
    void wake() {
        if (multi) curl_multi_wakeup(multi);
    }

    // The lambda holds the request, keeping it alive until the queue is drained; complete() and
    // its callbacks run there, not on the worker.
    void postResult(const std::shared_ptr<HttpRequest>& request, int status, std::string text,
                    std::string error) {
        queue.post([request, status, text = std::move(text), error = std::move(error)]() mutable {
            request->complete(status, std::move(text), std::move(error));
        });
    }

    void start(std::unique_ptr<Transfer> t) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            postResult(t->request, 0, {}, "could not create an HTTP transfer");
            return;
        }
        t->easy = easy;
        double seconds = t->options.timeoutSeconds;
        // Zero, negative, NaN or infinite seconds fall back to the default 10.0, giving 10000 ms.
        // The cap of one day, 86400000 ms, fits a 32-bit long. 0.0001 s would round down to 0,
        // which libcurl reads as no timeout, so it becomes 1 ms.
        if (!(seconds > 0) || !std::isfinite(seconds)) seconds = HttpOptions{}.timeoutSeconds;
        long timeoutMs = std::max(1L, static_cast<long>(std::min(seconds, 86400.0) * 1000.0));

        curl_easy_setopt(easy, CURLOPT_URL, t->request->url().c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // Only web addresses: a settings file must not turn a GET into file:// or smtp://.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Redirects are followed by hand (finish), only where sameOrigin allows.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tailorbird");
        // Refuses early when the server announces a length over the cap; the write
        // callback catches the rest.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->options.maxBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());

        CURLMcode mc = curl_multi_add_handle(multi, easy);
        if (mc != CURLM_OK) {
            postResult(t->request, 0, {}, curl_multi_strerror(mc));
            curl_easy_cleanup(easy);
            return;
        }
        t->currentUrl = t->request->url();
        running.push_back(std::move(t));
    }

    // For a finished redirect: the error that ends the request, or empty when it went on to the
    // next address on the same handle.
    std::string redirect(Transfer* t, const char* location) {
        const std::string next = location;
        // With maxRedirects 5, five redirects are followed and the sixth ends the request.
        if (t->redirects >= t->options.maxRedirects)
            return t->options.maxRedirects == 0 ? "redirect to " + next + " not followed"
                                                : "too many redirects";
        if (!sameOrigin(t->currentUrl, next))
            return "redirect to " + next + " refused: another host or scheme";
        // A finished handle has to leave the multi handle before it can be added for another run.
        // The redirect's own body and error text must not leak into the next answer.
        curl_multi_remove_handle(multi, t->easy);
        t->currentUrl = next;
        ++t->redirects;
        t->body.clear();
        t->errorBuffer[0] = 0;
        curl_easy_setopt(t->easy, CURLOPT_URL, t->currentUrl.c_str());
        if (CURLMcode mc = curl_multi_add_handle(multi, t->easy); mc != CURLM_OK)
            return curl_multi_strerror(mc);
        return {};
    }

    // Erasing from running frees the Transfer, so t must not be used after this call.
    void drop(Transfer* t) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        std::erase_if(running, [t](const auto& p) { return p.get() == t; });
    }

    void finish(Transfer* t, CURLcode result) {
        if (t->request->isCancelled()) {
            drop(t);
            return;
        }
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error;
        std::string body;
        // The order of these tests matters. An overflow also arrives as a write error, so tooLarge
        // is asked before the general failure. A 3xx without a target, such as 304, has no
        // location and falls through to the last branch, ending as "HTTP 304" with its body.
        if (t->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            error = kTooLarge;
        } else if (char* location = nullptr;
                   result == CURLE_OK && status >= 300 && status < 400 &&
                   curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            error = redirect(t, location);
            if (error.empty()) return;
        } else if (result != CURLE_OK) {
            // A cut-off body is no use to anyone: only the error goes back.
            error = t->errorBuffer[0] ? std::string(t->errorBuffer) : curl_easy_strerror(result);
        } else {
            // libcurl reports a 404 as success: the status decides.
            error = httpStatusError(static_cast<int>(status));
            body = std::move(t->body);
        }
        postResult(t->request, static_cast<int>(status), std::move(body), std::move(error));
        drop(t);
    }

    void run() {
        while (!stop.load()) {
            std::vector<std::unique_ptr<Transfer>> batch;
            {
                std::lock_guard lock(mutex);
                batch.swap(incoming);
            }
            for (auto& t : batch) start(std::move(t));

            // The flag is cleared before the scan, so a cancel arriving meanwhile triggers another
            // pass. Dropping needs a second loop because drop() erases from running, which the
            // first one is walking.
            if (cancelPending.exchange(false)) {
                std::vector<Transfer*> cancelled;
                for (auto& t : running)
                    if (t->request->isCancelled()) cancelled.push_back(t.get());
                for (Transfer* t : cancelled) drop(t);
            }

            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                // finish() may remove the easy handle, which invalidates msg, so the Transfer and
                // the result are taken out first.
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
                if (t) finish(t, msg->data.result);
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

CurlHttpClient::CurlHttpClient(MainThreadQueue& queue) : worker_(std::make_shared<Worker>(queue)) {
    if (globalInit()) worker_->multi = curl_multi_init();
    if (!worker_->multi) {
        Log::error("HTTP client unavailable: every request will fail");
        return;
    }
    // Started last, because run() uses multi without checking it. The raw pointer holds since the
    // destructor joins before releasing worker_.
    worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

CurlHttpClient::~CurlHttpClient() {
    // Stop, wake, join, in that order; after the join this thread may use incoming and running
    // without the lock.
    worker_->stop.store(true);
    worker_->wake();
    if (worker_->thread.joinable()) worker_->thread.join();
    // Whoever waits on an unfinished request still hears about it.
    std::vector<std::unique_ptr<Transfer>> leftovers = std::move(worker_->incoming);
    for (auto& t : worker_->running) {
        curl_multi_remove_handle(worker_->multi, t->easy);
        curl_easy_cleanup(t->easy);
        leftovers.push_back(std::move(t));
    }
    worker_->running.clear();
    for (auto& t : leftovers)
        if (!t->request->isCancelled()) worker_->postResult(t->request, 0, {}, kStopped);
    worker_.reset();
}

std::shared_ptr<HttpRequest> CurlHttpClient::get(std::string url, HttpOptions options) {
    auto request = std::make_shared<HttpRequest>(std::move(url));
    if (request->url().empty()) {
        Log::error("HTTP GET refused: empty address");
        request->complete(0, {}, "empty address");
        return request;
    }
    if (!worker_->multi) {
        request->complete(0, {}, "HTTP client unavailable");
        return request;
    }
    // Weak, because a request may outlive the client; cancel() then finds no worker and just marks
    // the request done.
    std::weak_ptr<Worker> weak = worker_;
    request->setCancelHook([weak] {
        if (auto w = weak.lock()) {
            w->cancelPending.store(true);
            w->wake();
        }
    });
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->options = options;
    {
        std::lock_guard lock(worker_->mutex);
        worker_->incoming.push_back(std::move(t));
    }
    worker_->wake();
    return request;
}

}  // namespace tb

/*
 * Runs GETs through the browser with Emscripten's fetch. get() starts the fetch with a
 * heap-allocated Pending as its user data, and finished() serves as both success and error
 * callback, completing the request directly instead of through the MainThreadQueue. The size cap
 * is applied once the whole body has arrived.
 */
#include "platform/net/WebHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/core/Log.h"

namespace tb {
namespace {

// Both pointers are weak, so a running fetch keeps nothing alive: if the request has no owner left
// or clientAlive has expired, the result is thrown away.
struct Pending {
    std::weak_ptr<HttpRequest> request;
    std::weak_ptr<bool> clientAlive;
    std::size_t maxBytes = 0;
};

void finished(emscripten_fetch_t* fetch) {
    auto* pending = static_cast<Pending*>(fetch->userData);
    auto request = pending->request.lock();
    if (request && !pending->clientAlive.expired()) {
        const int status = fetch->status;
        std::string error;
        std::string text;
        if (status == 0) {
            // The browser gives no reason for a blocked or failed request; either way: offline.
            error = "no response (offline or blocked)";
        } else if (fetch->numBytes > pending->maxBytes) {
            error = "response too large";
        } else {
            text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            error = httpStatusError(status);
        }
        request->complete(status, std::move(text), std::move(error));
    }
    // Freed on each path, whether or not a result was published; finished() is the owner once the
    // fetch has started.
    delete pending;
    emscripten_fetch_close(fetch);
}

struct Origin {
    std::string scheme, host, port;
};

Origin originOf(std::string_view url) {
    Origin o;
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) return o;
    o.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // Drops a user name and password, so user@host compares as host.
    if (const auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    const auto portAt = rest.rfind(':');
    // A colon followed by a closing bracket belongs to an IPv6 host: [a::b] has no port, while
    // [a::b]:81 gives port 81.
    if (portAt != std::string_view::npos && rest.find(']', portAt) == std::string_view::npos) {
        o.port = std::string(rest.substr(portAt + 1));
        rest = rest.substr(0, portAt);
    }
    o.host = std::string(rest);
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(o.scheme);
    lower(o.host);
    // Fills in the default so that https without a port equals https with :443. Other schemes keep
    // an empty port, which sameOrigin() never matches.
    if (o.port.empty()) o.port = o.scheme == "https" ? "443" : o.scheme == "http" ? "80" : "";
    return o;
}

}  // namespace

bool sameOrigin(const std::string& a, const std::string& b) {
    const Origin oa = originOf(a), ob = originOf(b);
    return !oa.scheme.empty() && !oa.host.empty() && !oa.port.empty() && oa.scheme == ob.scheme &&
           oa.host == ob.host && oa.port == ob.port;
}

WebHttpClient::WebHttpClient(MainThreadQueue&) {}

WebHttpClient::~WebHttpClient() = default;

std::shared_ptr<HttpRequest> WebHttpClient::get(std::string url, HttpOptions options) {
    auto request = std::make_shared<HttpRequest>(url);
    if (url.empty()) {
        request->complete(0, {}, "empty address");
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Negative seconds become 0 before the cast to unsigned; the default 10.0 gives 10000.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0.0, options.timeoutSeconds) * 1000.0);
    attr.onsuccess = finished;
    attr.onerror = finished;
    attr.userData = new Pending{request, alive_, options.maxBytes};
    if (!emscripten_fetch(&attr, url.c_str())) {
        // The fetch never started, so finished() won't run and Pending has to be freed here.
        delete static_cast<Pending*>(attr.userData);
        request->complete(0, {}, "HTTP client unavailable");
    }
    // A cancelled request is already done; the late result is ignored by complete().
    return request;
}

}  // namespace tb

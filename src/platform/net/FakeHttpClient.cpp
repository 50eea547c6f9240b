/*
 * Answers GETs from a table of scripts instead of a network. get() records the address and either
 * parks the request in waiting_, if the address is held, or passes it to post(), which queues its
 * completion. The timeout and redirect options play no part, so a scripted 302 ends as "HTTP 302".
 */
#include "platform/net/FakeHttpClient.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace tb {

void FakeHttpClient::setResponse(const std::string& url, int status, std::string body) {
    scripts_[url] = Script{status, std::move(body), {}};
}

void FakeHttpClient::setError(const std::string& url, std::string error) {
    scripts_[url] = Script{0, {}, std::move(error)};
}

void FakeHttpClient::hold(const std::string& url) {
    held_.insert(url);
}

void FakeHttpClient::release(const std::string& url) {
    held_.erase(url);
    // Splits off the matching requests without changing the order on either side: with A, B, A, C
    // waiting, releasing A leaves B, C and posts the two As, oldest first.
    auto it = std::stable_partition(waiting_.begin(), waiting_.end(),
                                    [&](const Pending& p) { return p.request->url() != url; });
    std::vector<Pending> ready(std::make_move_iterator(it), std::make_move_iterator(waiting_.end()));
    waiting_.erase(it, waiting_.end());
    for (const auto& p : ready) post(p);
}

int FakeHttpClient::requestCount(const std::string& url) const {
    return static_cast<int>(std::count(requested_.begin(), requested_.end(), url));
}

std::shared_ptr<HttpRequest> FakeHttpClient::get(std::string url, HttpOptions options) {
    requested_.push_back(url);
    auto request = std::make_shared<HttpRequest>(std::move(url));
    if (request->url().empty()) {
        Log::error("HTTP GET refused: empty address");
        request->complete(0, {}, "empty address");
        return request;
    }
    Pending p{request, options};
    if (held_.count(request->url()))
        waiting_.push_back(std::move(p));
    else
        post(p);
    return request;
}

void FakeHttpClient::post(const Pending& p) {
    // The script is looked up here, not in get(), so a held request gets whatever is set when it
    // is released. The lambda takes a copy, so later changes don't reach it.
    Script script;
    if (auto it = scripts_.find(p.request->url()); it != scripts_.end())
        script = it->second;
    else
        script.error = "Could not resolve host (no scripted response)";
    auto request = p.request;
    std::size_t maxBytes = p.options.maxBytes;
    queue_.post([request, script, maxBytes] {
        if (!script.error.empty())
            request->complete(0, {}, script.error);
        else if (script.body.size() > maxBytes)
            request->complete(script.status, {}, "response too large");
        else
            request->complete(script.status, script.body, httpStatusError(script.status));
    });
}

}  // namespace tb

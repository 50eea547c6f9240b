/*
 * Finds out whether the network is reachable by requesting one configured address and reporting a
 * yes or no. installConnectivityCheck puts the check into the editor's hooks, so a controller can
 * ask for it without knowing about HTTP. The hook reads the address from Settings and starts a
 * routine on the controller, which waits for the answer and passes it on.
 */
#include "shell/Connectivity.h"

#include <memory>

#include "editor/EditorPorts.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Settings.h"

namespace shell {
namespace {

// Both parameters are taken by value so that the coroutine keeps its own copies while suspended;
// references could dangle after the first wait.
tb::Routine probe(std::shared_ptr<tb::HttpRequest> request, std::function<void(bool)> isConnected) {
    while (!request->isDone()) co_await tb::NextFrame{};
    const bool reached = request->ok();
    if (!reached) tb::Log::infof("connectivity probe: not reachable ({})", request->error());
    if (isConnected) isConnected(reached);
}

}  // namespace

std::string connectivityProbeUrl(tb::Runtime& rt) {
    auto* settings = rt.services().get<tb::Settings>();
    return settings ? settings->connectivityProbeUrl : std::string();
}

tb::RoutineHandle startConnectivityProbe(tb::Behaviour& owner, std::string url,
                                         std::function<void(bool)> isConnected) {
    auto* http = owner.runtime().services().get<tb::IHttpClient>();
    if (!http) {
        tb::Log::info("connectivity probe: no HTTP client in this build");
        // Here the callback runs before this function returns, and the handle is empty, so callers
        // can't rely on the answer coming in a later frame.
        if (isConnected) isConnected(false);
        return {};
    }
    // The probe asks one address and follows no redirect: an answer that points elsewhere is not
    // the page it was set up to reach.
    tb::HttpOptions options;
    options.maxRedirects = 0;
    return owner.startRoutine(probe(http->get(std::move(url), options), std::move(isConnected)));
}

void installConnectivityCheck(tb::Runtime& rt) {
    rt.service<editor::EditorHooks>().connectivityProbe = [](tb::Behaviour& controller,
                                                             std::function<void(bool)> callback) {
        // The answer arrives frames later, so the controller is held by a handle that can be
        // tested then, not by the reference.
        tb::Ref<tb::Behaviour> target(&controller);
        startConnectivityProbe(controller, connectivityProbeUrl(controller.runtime()),
                               [target, callback = std::move(callback)](bool reached) {
                                   // The cast gives null when the controller is gone or doesn't
                                   // implement ConnectivityResult, and that step is skipped. The
                                   // callback runs second, so it sees a controller that already
                                   // has the result.
                                   if (auto* result = dynamic_cast<editor::ConnectivityResult*>(target.get()))
                                       result->setConnectivityResult(reached);
                                   if (callback) callback(reached);
                               });
    };
}

}  // namespace shell

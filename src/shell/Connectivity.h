#pragma once
// The connectivity probe: a plain GET of an always-reachable page. Only a request that finished
// without an error counts as "reachable"; a refused connection, a time-out or an error status
// does not.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace tb {
class Runtime;
}

namespace shell {

// The probe address from the settings (empty when there are none).
std::string connectivityProbeUrl(tb::Runtime& rt);

// A routine owned by `owner` that requests `url` and calls isConnected(reached) when it ends.
// Without an HTTP client the answer is false at once, with a log line.
tb::RoutineHandle startConnectivityProbe(tb::Behaviour& owner, std::string url,
                                         std::function<void(bool)> isConnected);

// Installs, for this runtime, the probe the editor's CanvasController runs: each probe it starts
// reports its answer to the controller's connectivity result (which only ever turns IsNet on).
void installConnectivityCheck(tb::Runtime& rt);

}  // namespace shell

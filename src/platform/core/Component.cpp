/*
 * Connects components to the runtime through their owning object, and turns activation changes
 * into behaviour callbacks. Enabling or disabling stores the flag first and then asks the runtime
 * to deliver the change. Calls by name run at once through the operation table, while timed calls,
 * routines and messages are forwarded to the runtime with this behaviour or its object as the
 * target.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace tb {

Runtime& Component::runtime() const {
    return owner_->runtime();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    owner_->markChanged();
    runtime().deliverActivation(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Behaviour::onActivated() {
    // awake() runs only on the first activation. The flag is set before the call, so an activation
    // triggered from inside awake() cannot run it again.
    if (!awoken_) {
        awoken_ = true;
        awake();
    }
    enabledCalled_ = true;
    onEnable();
}

void Behaviour::onDeactivated() {
    // Pairs each onDisable() with an earlier onEnable(); the routines are stopped either way.
    if (enabledCalled_) {
        enabledCalled_ = false;
        onDisable();
    }
    runtime().stopRoutinesOf(this);
}

bool Behaviour::call(std::string_view name, const std::any& arg) {
    const Operation* op = ops_.find(name);
    if (!op) {
        Log::errorf("{}.{} couldn't be called: no such operation on {}", typeName(), name,
                    gameObject().name());
        return false;
    }
    if (!op->call(arg)) {
        Log::errorf("{}.{} couldn't be called: the argument does not fit", typeName(), name);
        return false;
    }
    return true;
}

void Behaviour::invoke(std::string_view name, double delaySeconds) {
    // The interval of -1 marks a single call; invokeRepeating() only lets intervals above 0
    // through.
    runtime().invoke(*this, opId(name), delaySeconds, -1);
}

void Behaviour::invokeRepeating(std::string_view name, double firstDelay, double interval) {
    if (interval <= 0) {
        Log::errorf("{}.{}: a repeating call needs an interval above 0", typeName(), name);
        return;
    }
    runtime().invoke(*this, opId(name), firstDelay, interval);
}

void Behaviour::cancelInvoke(std::string_view name) {
    runtime().cancelInvoke(*this, opId(name), false);
}
void Behaviour::cancelInvoke() {
    // With true the id is ignored, so 0 is just a filler.
    runtime().cancelInvoke(*this, 0, true);
}
bool Behaviour::isInvoking(std::string_view name) const {
    return runtime().isInvoking(*this, opId(name), false);
}
bool Behaviour::isInvoking() const {
    return runtime().isInvoking(*this, 0, true);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    return runtime().startRoutine(this, std::move(routine));
}
void Behaviour::stopRoutine(RoutineHandle handle) {
    runtime().stopRoutine(handle);
}
void Behaviour::stopAllRoutines() {
    runtime().stopRoutinesOf(this);
}

void Behaviour::sendMessage(std::string_view name, const std::any& arg, bool requireReceiver) {
    runtime().sendMessage(gameObject(), name, arg, requireReceiver);
}

}  // namespace tb

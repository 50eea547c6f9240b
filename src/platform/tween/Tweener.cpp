/*
 * Runs the animations of scene objects once per frame. The add functions only queue a tween;
 * update(), called through the frame hook, waits out its delay, reads the start value, then writes
 * an eased value until the tween ends. Stopping marks a tween dead, and the next update() removes
 * it from the list. Completion callbacks run last, once the list has been tidied.
 */
#include "platform/tween/Tweener.h"

#include <algorithm>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace tb {

Tweener::Tweener(Runtime& runtime) : runtime_(runtime) {
    // The hook captures this, so the destructor has to remove it before the object goes away.
    hook_ = runtime_.addFrameHook(FramePhase::Animate, [this] {
        update(runtime_.time().deltaTime, runtime_.time().unscaledDeltaTime);
    });
    runtime_.services().set<Tweener>(this);
}

Tweener::~Tweener() {
    runtime_.removeFrameHook(hook_);
    // Clears the service entry only if it still points here, so a tweener registered later keeps
    // its place.
    if (runtime_.services().get<Tweener>() == this) runtime_.services().set<Tweener>(nullptr);
}

Tweener& Tweener::of(Runtime& runtime) {
    if (auto* t = runtime.services().get<Tweener>()) return *t;
    // The constructor registers the service, which is how the next call finds this one; the
    // returned reference relies on the runtime holding the shared_ptr after this function returns.
    auto owned = std::make_shared<Tweener>(runtime);
    runtime.adopt(owned);
    return *owned;
}

Vec3 Tweener::read(const GameObject& o, TweenChannel c) {
    switch (c) {
        case TweenChannel::Position:
            return o.worldPosition();
        case TweenChannel::LocalPosition:
            return o.localPosition();
        case TweenChannel::LocalScale:
            return o.localScale();
        case TweenChannel::LocalRotation:
            return o.localEulerAngles();
    }
    return {};
}

void Tweener::write(GameObject& o, TweenChannel c, Vec3 v) {
    switch (c) {
        case TweenChannel::Position:
            o.setWorldPosition(v);
            break;
        case TweenChannel::LocalPosition:
            o.setLocalPosition(v);
            break;
        case TweenChannel::LocalScale:
            o.setLocalScale(v);
            break;
        case TweenChannel::LocalRotation:
            o.setLocalEulerAngles(v);
            break;
    }
}

TweenId Tweener::add(GameObject& object, TweenChannel channel, Vec3 to, TweenOptions options) {
    Tween t;
    // Ids start at 1, which leaves 0 for an empty TweenId. Tweens already running on the same
    // channel are not stopped; the one added later writes last.
    t.id = ++seq_;
    t.target = Ref<GameObject>(&object);
    t.channel = channel;
    t.to = to;
    t.options = std::move(options);
    t.runsLeft = t.options.loop == LoopMode::None ? 0 : t.options.repeats;
    tweens_.push_back(std::move(t));
    return TweenId{seq_};
}

TweenId Tweener::moveTo(GameObject& o, Vec3 to, TweenOptions opt) {
    return add(o, TweenChannel::Position, to, std::move(opt));
}
TweenId Tweener::moveLocalTo(GameObject& o, Vec3 to, TweenOptions opt) {
    return add(o, TweenChannel::LocalPosition, to, std::move(opt));
}
TweenId Tweener::scaleTo(GameObject& o, Vec3 to, TweenOptions opt) {
    return add(o, TweenChannel::LocalScale, to, std::move(opt));
}
TweenId Tweener::rotateTo(GameObject& o, Vec3 to, TweenOptions opt) {
    return add(o, TweenChannel::LocalRotation, to, std::move(opt));
}

// Leaves the object where it is and does not call onComplete.
void Tweener::stop(TweenId id) {
    for (auto& t : tweens_)
        if (t.id == id.value) t.dead = true;
}

void Tweener::stopAll(GameObject& object) {
    for (auto& t : tweens_)
        if (t.target.get() == &object) t.dead = true;
}

// A tween still waiting out its delay counts as animating.
bool Tweener::isAnimating(const GameObject& object) const {
    for (auto& t : tweens_)
        if (!t.dead && t.target.get() == &object) return true;
    return false;
}

void Tweener::setReducedMotion(bool on) {
    if (reduced_ == on) return;
    reduced_ = on;
    if (!on) return;
    for (auto& t : tweens_) {
        if (t.dead || t.options.loop == LoopMode::None) continue;
        // Without a start value the tween is still in its delay and has not moved the object, so
        // there is nothing to put back.
        if (GameObject* o = t.target.get(); o && t.fromTaken) write(*o, t.channel, t.from);
        t.dead = true;
    }
}

std::size_t Tweener::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

void Tweener::update(double dt, double unscaledDt) {
    std::vector<std::function<void()>> completions;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.dead) continue;
        GameObject* o = t.target.get();
        if (!o) {
            t.dead = true;
            continue;
        }
        double step = t.options.ignoreTimeScale ? unscaledDt : dt;
        if (t.waited < t.options.delay) {
            t.waited += step;
            if (t.waited < t.options.delay) continue;
            // Time beyond the delay goes into the run: with a delay of 0.5, 0.48 waited and a step
            // of 0.05, the run starts with 0.03.
            step = t.waited - t.options.delay;
        }
        if (!t.fromTaken) {
            // The start is where the object is when the delay ends.
            t.from = read(*o, t.channel);
            t.fromTaken = true;
            // With speed set, time follows from distance: 300 units at 600 per second take 0.5 s.
            // An object already at its target gets 0 and finishes in this update.
            t.duration = t.options.speed > 0 ? (t.to - t.from).length() / t.options.speed : t.options.time;
        }
        if (reduced_) {
            t.dead = true;
            if (t.options.loop != LoopMode::None) {
                write(*o, t.channel, t.from);
                continue;
            }
            write(*o, t.channel, t.to);
            // Compares x times y only, so 0.5 by 0.5 to 1 by 1 counts as growing and a change in z
            // alone does not.
            const bool grew = t.channel == TweenChannel::LocalScale && t.to.x * t.to.y > t.from.x * t.from.y;
            if (grew && onLandedGrowing) onLandedGrowing(*o, t.duration);
            if (t.options.onComplete) completions.push_back(t.options.onComplete);
            continue;
        }
        t.elapsed += step;
        // A long step can cross several runs. With a duration of 1, elapsed 2.3 and 3 runs left,
        // PingPong turns twice and goes on at 0.3 with 1 left. A negative runsLeft is not counted
        // down, so it loops without end.
        bool finished = false;
        // Whole runs that this step crossed.
        while (t.duration > 0 && t.elapsed >= t.duration) {
            if (t.options.loop == LoopMode::None || t.runsLeft == 0) {
                t.elapsed = t.duration;
                finished = true;
                break;
            }
            t.elapsed -= t.duration;
            if (t.runsLeft > 0) --t.runsLeft;
            if (t.options.loop == LoopMode::PingPong) t.forward = !t.forward;
        }
        if (t.duration <= 0) finished = true;
        const float raw = t.duration > 0 ? static_cast<float>(t.elapsed / t.duration) : 1.0f;
        // A backward run reads the curve from its end, retracing the way out. A PingPong with one
        // repeat therefore finishes at k = 0, back at its start.
        const float k = ease(t.options.ease, t.forward ? raw : 1.0f - raw);
        write(*o, t.channel, t.from + (t.to - t.from) * k);
        if (finished) {
            t.dead = true;
            if (t.options.onComplete) completions.push_back(t.options.onComplete);
        }
    }
    // Erasing comes before the callbacks, so a callback no longer sees its own tween as animating
    // and can add new ones, which first move in the next update().
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    for (auto& c : completions) c();
}

}  // namespace tb

#pragma once
// Value animation: move, scale or turn a scene object to a target over a time or at a speed, with an
// easing curve, a loop mode and a delay. Animations belong to their object: they end when it is
// destroyed, and stopAll halts every animation of an object where it is.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Easing.h"

namespace tb {

class GameObject;
class Runtime;

enum class LoopMode { None, Loop, PingPong };
enum class TweenChannel { Position, LocalPosition, LocalScale, LocalRotation };

struct TweenOptions {
    double time = 1.0;  // seconds for one run, unless speed is set
    double speed = 0;   // units (or degrees) per second; > 0 overrides time
    Ease ease = Ease::Linear;
    LoopMode loop = LoopMode::None;
    int repeats = -1;  // runs after the first for Loop/PingPong; -1 for ever
    double delay = 0;
    bool ignoreTimeScale = false;
    std::function<void()> onComplete;
};

struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Tweener {
  public:
    // Registers itself on the runtime's animation phase and as a service.
    explicit Tweener(Runtime& runtime);
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    TweenId moveTo(GameObject& object, Vec3 worldTarget, TweenOptions options = {});
    TweenId moveLocalTo(GameObject& object, Vec3 localTarget, TweenOptions options = {});
    TweenId scaleTo(GameObject& object, Vec3 target, TweenOptions options = {});
    // Local Euler angles in degrees; no wrapping, so 0 to 360 is a whole turn.
    TweenId rotateTo(GameObject& object, Vec3 targetDegrees, TweenOptions options = {});

    void stop(TweenId id);
    // Halts every animation of the object where it is now.
    void stopAll(GameObject& object);
    bool isAnimating(const GameObject& object) const;
    std::size_t count() const;

    // Less motion, for players who want it: nothing loops (a running loop goes back to where it
    // started), and a one-shot animation lands on its target at once when its delay ends.
    // Effects that move by themselves every frame ask reducedMotion() too.
    void setReducedMotion(bool on);
    bool reducedMotion() const { return reduced_; }
    // Told of each object that grew to its target at once under reduced motion, with the time
    // the animation would have taken, so the interface can fade it in instead.
    std::function<void(GameObject&, double seconds)> onLandedGrowing;

    // Advances every animation; the runtime's animation phase calls it.
    void update(double dt, double unscaledDt);

    // The runtime's tweener, created on first use.
    static Tweener& of(Runtime& runtime);

  private:
    struct Tween {
        std::uint64_t id;
        Ref<GameObject> target;
        TweenChannel channel;
        Vec3 from, to;
        bool fromTaken = false;
        TweenOptions options;
        double duration = 0;
        double elapsed = 0;  // in the current run
        double waited = 0;   // of the delay
        int runsLeft = 0;
        bool forward = true;
        bool dead = false;
    };
    TweenId add(GameObject& object, TweenChannel channel, Vec3 to, TweenOptions options);
    static Vec3 read(const GameObject& o, TweenChannel c);
    static void write(GameObject& o, TweenChannel c, Vec3 v);

    Runtime& runtime_;
    int hook_ = 0;
    std::vector<Tween> tweens_;
    std::uint64_t seq_ = 0;
    bool reduced_ = false;
};

}  // namespace tb

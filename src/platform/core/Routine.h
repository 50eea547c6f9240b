#pragma once
// Step-wise routines on C++20 coroutines. A routine awaits seconds, the next frame, the end of the
// frame, a condition, or a child routine; the runtime resumes it in the frame's routine phase.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tb {

class Behaviour;
class Runtime;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until };

// The clock values a wait starts from: each runtime keeps its own and sets them before it
// resumes its routines.
struct RoutineClock {
    double time = 0;
    double realTime = 0;
    std::uint64_t frame = 0;
};

// Shared by a root routine and the child routines it awaits: what the innermost one waits for.
struct RoutineState {
    std::uint64_t id = 0;
    Behaviour* owner = nullptr;
    const RoutineClock* clock = nullptr;  // the owning runtime's
    std::coroutine_handle<> leaf;         // the coroutine to resume
    WaitKind wait = WaitKind::None;
    double until = 0;         // time (scaled or real) for Seconds / RealSeconds
    std::uint64_t frame = 0;  // frame after which NextFrame resumes
    std::function<bool()> condition;
    bool done = false;
    bool stopped = false;
    bool running = false;
};

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the parent routine, if this one is a child

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child; the parent goes on when the child ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            if (child.promise().state) child.promise().state->leaf = child;
            return child;
        }
        void await_resume() noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {handle_}; }
    ChildAwaiter operator co_await() && noexcept { return {handle_}; }

  private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Every wait records itself on the routine's shared state and suspends.
template <typename Fill>
struct WaitAwaiter {
    Fill fill;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        RoutineState* s = h.promise().state;
        if (!s) return;
        s->leaf = h;
        fill(*s);
    }
    void await_resume() noexcept {}
};
}  // namespace detail

// Waits of game (scaled) time.
struct WaitSeconds {
    double seconds;
};
// Waits of unscaled time.
struct WaitRealSeconds {
    double seconds;
};
struct NextFrame {};
struct EndOfFrame {};

namespace detail {
inline const RoutineClock& clockOf(const RoutineState& st) {
    static constexpr RoutineClock kStopped{};  // a state no runtime started
    return st.clock ? *st.clock : kStopped;
}
}  // namespace detail

inline auto operator co_await(WaitSeconds w) {
    auto fill = [s = w.seconds](RoutineState& st) {
        st.wait = WaitKind::Seconds;
        st.until = detail::clockOf(st).time + s;
    };
    return detail::WaitAwaiter<decltype(fill)>{fill};
}
inline auto operator co_await(WaitRealSeconds w) {
    auto fill = [s = w.seconds](RoutineState& st) {
        st.wait = WaitKind::RealSeconds;
        st.until = detail::clockOf(st).realTime + s;
    };
    return detail::WaitAwaiter<decltype(fill)>{fill};
}
inline auto operator co_await(NextFrame) {
    auto fill = [](RoutineState& st) {
        st.wait = WaitKind::NextFrame;
        st.frame = detail::clockOf(st).frame;
    };
    return detail::WaitAwaiter<decltype(fill)>{fill};
}
inline auto operator co_await(EndOfFrame) {
    auto fill = [](RoutineState& st) {
        st.wait = WaitKind::EndOfFrame;
        st.frame = detail::clockOf(st).frame;
    };
    return detail::WaitAwaiter<decltype(fill)>{fill};
}

// g++ 12 destroys temporaries inside a co_await expression twice when they own something,
// so the awaiter holds its condition through a plain pointer and stays trivially
// destructible, and a temporary condition must not own anything either: a lambda that
// captures a shared_ptr or a string is named first and passed by name. Always await at once.
struct WaitUntil {
    template <typename F>
    WaitUntil(F&& condition) : fn(new std::function<bool()>(std::forward<F>(condition))) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                      "a condition that owns its captures must be named before it is awaited");
    }
    std::function<bool()>* fn;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        std::unique_ptr<std::function<bool()>> owned(std::exchange(fn, nullptr));
        RoutineState* s = h.promise().state;
        if (!s || !owned) return;
        s->leaf = h;
        s->wait = WaitKind::Until;
        s->condition = std::move(*owned);
    }
    void await_resume() noexcept {}
};

// What starting a routine gives back: stop it with Runtime::stopRoutine or Behaviour::stopRoutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace tb

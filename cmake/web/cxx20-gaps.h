// Given to every file of the browser build (-include). Emscripten 3.1.6 ships libc++ 13, which
// lacks std::stop_token, std::stop_source and std::jthread (as the game uses them: a worker that
// is asked to stop and joined when it goes) and std::from_chars for float and double (here from
// Debian's header-only fast_float). Nothing here exists in a newer libc++, so it stands aside.
#pragma once
#ifdef __cplusplus
#include <version>
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
#include <atomic>
#include <charconv>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

#include <fast_float/fast_float.h>

namespace std {

struct nostopstate_t {
    explicit nostopstate_t() = default;
};
inline constexpr nostopstate_t nostopstate{};

// Reads a stop flag that it shares with the stop_source it came from. A default-made token holds
// no flag, so both queries answer false rather than dereferencing null.
class stop_token {
  public:
    stop_token() noexcept = default;
    bool stop_requested() const noexcept { return flag_ && flag_->load(); }
    bool stop_possible() const noexcept { return flag_ != nullptr; }

  private:
    friend class stop_source;
    explicit stop_token(shared_ptr<atomic<bool>> flag) : flag_(std::move(flag)) {}
    shared_ptr<atomic<bool>> flag_;
};

class stop_source {
  public:
    stop_source() : flag_(make_shared<atomic<bool>>(false)) {}
    // Leaves the flag pointer null: no stop can ever be requested, and request_stop() returns
    // false.
    explicit stop_source(nostopstate_t) noexcept {}
    // exchange() hands back the old value, so exactly one caller gets true: the first call swaps
    // false for true and returns true, a second finds true already there and returns false.
    bool request_stop() noexcept { return flag_ && !flag_->exchange(true); }
    bool stop_requested() const noexcept { return flag_ && flag_->load(); }
    bool stop_possible() const noexcept { return flag_ != nullptr; }
    stop_token get_token() const noexcept { return stop_token(flag_); }

  private:
    shared_ptr<atomic<bool>> flag_;
};

// Owns a worker thread and the stop flag given to it. Destroying it or assigning over it asks a
// still joinable worker to stop, then blocks until it ends, so a worker must poll its token to
// finish early.
class jthread {
  public:
    jthread() noexcept : stop_(nostopstate) {}
    // The constraint keeps a jthread itself from being taken as the callable to run.
    template <class F, class... Args, class = enable_if_t<!is_same_v<remove_cvref_t<F>, jthread>>>
    explicit jthread(F&& f, Args&&... args) {
        // A callable that accepts a stop_token before its own arguments gets one; any other is
        // started with the arguments alone and cannot see a stop request.
        if constexpr (is_invocable_v<decay_t<F>, stop_token, decay_t<Args>...>)
            thread_ = thread(std::forward<F>(f), stop_.get_token(), std::forward<Args>(args)...);
        else
            thread_ = thread(std::forward<F>(f), std::forward<Args>(args)...);
    }
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        // The old worker must be joined first, because assigning to a std::thread that is still
        // joinable terminates the program.
        finish();
        thread_ = std::move(other.thread_);
        stop_ = std::move(other.stop_);
        return *this;
    }
    ~jthread() { finish(); }

    bool joinable() const noexcept { return thread_.joinable(); }
    void join() { thread_.join(); }
    void detach() { thread_.detach(); }
    bool request_stop() noexcept { return stop_.request_stop(); }
    stop_source get_stop_source() noexcept { return stop_; }
    stop_token get_stop_token() const noexcept { return stop_.get_token(); }
    thread::id get_id() const noexcept { return thread_.get_id(); }

  private:
    void finish() {
        // Covers the default-made, moved-from, joined and detached cases, where there is nothing
        // to wait for. A detached worker is therefore not asked to stop on destruction.
        if (!thread_.joinable()) return;
        // Asked before the join: a worker looping until its token is set would otherwise never
        // return.
        stop_.request_stop();
        thread_.join();
    }
    stop_source stop_;
    thread thread_;
};

// Translates flag by flag, since the two enums need not share bit values. The general format is
// both flags together, so it passes both tests.
inline fast_float::chars_format tb_fast_float_format(chars_format f) {
    unsigned out = 0;
    if ((static_cast<unsigned>(f) & static_cast<unsigned>(chars_format::scientific)) != 0)
        out |= static_cast<unsigned>(fast_float::chars_format::scientific);
    if ((static_cast<unsigned>(f) & static_cast<unsigned>(chars_format::fixed)) != 0)
        out |= static_cast<unsigned>(fast_float::chars_format::fixed);
    return static_cast<fast_float::chars_format>(out);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    const auto r = fast_float::from_chars(first, last, value, tb_fast_float_format(fmt));
    return {r.ptr, r.ec};
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    const auto r = fast_float::from_chars(first, last, value, tb_fast_float_format(fmt));
    return {r.ptr, r.ec};
}

}  // namespace std
#endif
#endif

#pragma once
// Typed signals for widget events (click, value changed, end of edit). Listeners run in the order
// they were added. A Connection ends its listener when disconnected; a ScopedConnection does so
// when it goes out of scope, so a listener owned by a behaviour leaves with it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tb {

namespace detail {
struct SignalSlots {
    virtual ~SignalSlots() = default;
    virtual void disconnect(std::uint64_t id) = 0;
};
}  // namespace detail

class Connection {
  public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalSlots> slots, std::uint64_t id)
        : slots_(std::move(slots)), id_(id) {}
    // Safe to call twice, or after the signal is gone.
    void disconnect() {
        if (auto s = slots_.lock()) s->disconnect(id_);
        slots_.reset();
    }
    bool connected() const { return !slots_.expired() && id_ != 0; }

  private:
    std::weak_ptr<detail::SignalSlots> slots_;
    std::uint64_t id_ = 0;
};

class ScopedConnection {
  public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::move(o.c_)) { o.c_ = {}; }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.disconnect();
            c_ = std::move(o.c_);
            o.c_ = {};
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { c_.disconnect(); }
    void disconnect() { c_.disconnect(); }
    Connection release() {
        Connection c = std::move(c_);
        c_ = {};
        return c;
    }

  private:
    Connection c_;
};

template <typename... Args>
class Signal {
  public:
    using Fn = std::function<void(Args...)>;

    Signal() : slots_(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection connect(Fn fn) {
        const std::uint64_t id = ++slots_->nextId;
        slots_->list.push_back({id, std::move(fn)});
        return Connection(slots_, id);
    }
    // Listeners added while emitting wait for the next emit; listeners removed while emitting
    // are not called.
    void emit(Args... args) {
        auto keep = slots_;  // a listener may destroy the signal's owner
        const std::size_t n = keep->list.size();
        ++keep->emitting;
        for (std::size_t i = 0; i < n && i < keep->list.size(); ++i) {
            if (keep->list[i].id == 0) continue;
            Fn fn = keep->list[i].fn;  // the listener may disconnect itself
            fn(args...);
        }
        if (--keep->emitting == 0) keep->compact();
    }
    void operator()(Args... args) { emit(args...); }
    void removeAllListeners() {
        for (auto& s : slots_->list) s.id = 0;
        if (slots_->emitting == 0) slots_->compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& s : slots_->list) n += s.id != 0;
        return n;
    }

  private:
    struct Slot {
        std::uint64_t id;
        Fn fn;
    };
    struct Slots : detail::SignalSlots {
        std::vector<Slot> list;
        std::uint64_t nextId = 0;
        int emitting = 0;
        void disconnect(std::uint64_t id) override {
            for (auto& s : list)
                if (s.id == id) s.id = 0;
            if (emitting == 0) compact();
        }
        void compact() {
            std::erase_if(list, [](const Slot& s) { return s.id == 0; });
        }
    };
    std::shared_ptr<Slots> slots_;
};

}  // namespace tb

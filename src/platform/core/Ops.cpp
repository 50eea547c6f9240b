/*
 * Interns operation names as small ids in one process-wide table, and lets functions with typed
 * parameters be called through a std::any. The typed add methods wrap the function in a closure
 * that converts the argument first and returns false, without calling the function, when the
 * conversion fails. Lookup in a table is a linear scan by id. The name table is guarded by its
 * mutex, while an OpTable has no lock of its own.
 */
#include "platform/core/Ops.h"

#include <charconv>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace tb {
namespace {

struct Names {
    std::mutex mutex;
    std::unordered_map<std::string, OpId> ids;
    std::deque<std::string> names;  // deque: references stay valid as it grows
};

Names& names() {
    static Names n;
    return n;
}

}  // namespace

OpId opId(std::string_view name) {
    auto& n = names();
    std::lock_guard lock(n.mutex);
    auto it = n.ids.find(std::string(name));
    if (it != n.ids.end()) return it->second;
    // An id is the index of its name, given out from 0 in order of first use. Names are not
    // removed, so opName can index directly and its reference outlives the lock.
    const OpId id = static_cast<OpId>(n.names.size());
    n.names.emplace_back(name);
    n.ids.emplace(std::string(name), id);
    return id;
}

const std::string& opName(OpId id) {
    auto& n = names();
    std::lock_guard lock(n.mutex);
    // Static, because the function returns a reference even for an id that was not handed out.
    static const std::string unknown = "?";
    return id < n.names.size() ? n.names[id] : unknown;
}

template <>
std::optional<int> opArgAs<int>(const std::any& arg) {
    if (!arg.has_value()) return 0;
    if (auto* v = std::any_cast<int>(&arg)) return *v;
    if (auto* v = std::any_cast<bool>(&arg)) return *v ? 1 : 0;
    if (auto* v = std::any_cast<std::string>(&arg)) {
        int out = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
        // The whole text must be a number: "12" gives 12, while "12x", " 12" and an empty text are
        // mismatches.
        if (ec == std::errc() && p == v->data() + v->size()) return out;
    }
    return std::nullopt;
}

template <>
std::optional<std::string> opArgAs<std::string>(const std::any& arg) {
    if (!arg.has_value()) return std::string();
    if (auto* v = std::any_cast<std::string>(&arg)) return *v;
    // A string literal stored in a std::any decays to const char*, so it needs its own case.
    if (auto* v = std::any_cast<const char*>(&arg)) return std::string(*v);
    if (auto* v = std::any_cast<int>(&arg)) return std::to_string(*v);
    return std::nullopt;
}

template <>
std::optional<bool> opArgAs<bool>(const std::any& arg) {
    if (!arg.has_value()) return false;
    if (auto* v = std::any_cast<bool>(&arg)) return *v;
    if (auto* v = std::any_cast<int>(&arg)) return *v != 0;
    if (auto* v = std::any_cast<std::string>(&arg)) {
        if (*v == "true" || *v == "1") return true;
        if (*v == "false" || *v == "0") return false;
    }
    return std::nullopt;
}

// Keeps ids unique within the table: adding a name again replaces the earlier operation and keeps
// its position.
void OpTable::put(Operation op) {
    for (auto& existing : ops_)
        if (existing.id == op.id) {
            existing = std::move(op);
            return;
        }
    ops_.push_back(std::move(op));
}

void OpTable::add(std::string_view name, std::function<void()> fn) {
    // Ignores the argument, so it does not report a mismatch.
    put({opId(name), OpArgKind::None, [fn = std::move(fn)](const std::any&) {
             fn();
             return true;
         }});
}

void OpTable::addInt(std::string_view name, std::function<void(int)> fn) {
    put({opId(name), OpArgKind::Int, [fn = std::move(fn)](const std::any& a) {
             auto v = opArgAs<int>(a);
             if (!v) return false;
             fn(*v);
             return true;
         }});
}

void OpTable::addString(std::string_view name, std::function<void(std::string)> fn) {
    put({opId(name), OpArgKind::String, [fn = std::move(fn)](const std::any& a) {
             auto v = opArgAs<std::string>(a);
             if (!v) return false;
             fn(std::move(*v));
             return true;
         }});
}

void OpTable::addBool(std::string_view name, std::function<void(bool)> fn) {
    put({opId(name), OpArgKind::Bool, [fn = std::move(fn)](const std::any& a) {
             auto v = opArgAs<bool>(a);
             if (!v) return false;
             fn(*v);
             return true;
         }});
}

void OpTable::addAny(std::string_view name, std::function<void(const std::any&)> fn) {
    put({opId(name), OpArgKind::Any, [fn = std::move(fn)](const std::any& a) {
             fn(a);
             return true;
         }});
}

const Operation* OpTable::find(OpId id) const {
    for (const auto& op : ops_)
        if (op.id == id) return &op;
    return nullptr;
}

}  // namespace tb

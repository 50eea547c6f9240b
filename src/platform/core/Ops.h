#pragma once
// Operations by name: what timed calls, interface bindings, named messages and the script mode call.
// Names are interned once; dispatch inside is by id.
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

using OpId = std::uint32_t;

// The id of a name; the same name always gives the same id.
OpId opId(std::string_view name);
const std::string& opName(OpId id);

enum class OpArgKind { None, Int, String, Bool, Any };

// Reads an argument as T: the value itself, a text (as the script mode gives it), or nothing (T's
// default). Anything else is a mismatch.
template <typename T>
std::optional<T> opArgAs(const std::any& arg);

struct Operation {
    OpId id;
    OpArgKind kind;
    std::function<bool(const std::any&)> call;  // false when the argument did not fit
};

class OpTable {
  public:
    void add(std::string_view name, std::function<void()> fn);
    void addInt(std::string_view name, std::function<void(int)> fn);
    void addString(std::string_view name, std::function<void(std::string)> fn);
    void addBool(std::string_view name, std::function<void(bool)> fn);
    void addAny(std::string_view name, std::function<void(const std::any&)> fn);

    const Operation* find(OpId id) const;
    const Operation* find(std::string_view name) const { return find(opId(name)); }
    const std::vector<Operation>& all() const { return ops_; }

  private:
    void put(Operation op);
    std::vector<Operation> ops_;
};

}  // namespace tb

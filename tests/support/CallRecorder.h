#pragma once
// A stand-in for a behaviour another folder builds: it answers to a class name with a few
// operations and records which ran, so a test sees the calls the code under test makes.
// RoleRecorder<R> also plays the role R that the code under test finds it by.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace tb::test {

class CallRecorder : public Behaviour {
  public:
    CallRecorder(std::string type, std::vector<std::string> ops) : type_(std::move(type)) {
        for (auto& op : ops) ops_.add(op, [this, op] { calls.push_back(op); });
    }
    std::string_view typeName() const override { return type_; }
    int count(std::string_view op) const {
        int n = 0;
        for (auto& c : calls) n += c == op;
        return n;
    }
    std::vector<std::string> calls;

  private:
    std::string type_;
};

template <typename Role>
class RoleRecorder : public CallRecorder, public Role {
  public:
    explicit RoleRecorder(std::vector<std::string> ops)
        : CallRecorder(std::string(Role::kName), std::move(ops)) {}
};

}  // namespace tb::test

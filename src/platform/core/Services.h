#pragma once
// Where behaviours find the platform services chosen at start (real in the app, fakes in tests).
// The registry does not own them.
#include <typeindex>
#include <unordered_map>

namespace tb {

class Services {
  public:
    template <typename T>
    void set(T* service) {
        map_[std::type_index(typeid(T))] = service;
    }
    template <typename T>
    T* get() const {
        auto it = map_.find(std::type_index(typeid(T)));
        return it == map_.end() ? nullptr : static_cast<T*>(it->second);
    }

  private:
    std::unordered_map<std::type_index, void*> map_;
};

}  // namespace tb

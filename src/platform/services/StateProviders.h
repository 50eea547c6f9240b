#pragma once
// Named pieces of game state for the script mode's `state` command. A game part registers a
// provider (found through Services) and removes it when it goes; the dump is one JSON object with
// a member per provider.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tb {

class StateProviders {
  public:
    using Provider = std::function<void(nlohmann::json&)>;

    // A second provider of the same name replaces the first.
    void add(std::string name, Provider provider) { providers_[std::move(name)] = std::move(provider); }
    void remove(std::string_view name) {
        if (auto it = providers_.find(name); it != providers_.end()) providers_.erase(it);
    }
    bool empty() const { return providers_.empty(); }
    std::size_t size() const { return providers_.size(); }

    // {"name": what the provider wrote, ...}, names in sorted order.
    nlohmann::json collect() const {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [name, fn] : providers_) {
            nlohmann::json part = nlohmann::json::object();
            if (fn) fn(part);
            out[name] = std::move(part);
        }
        return out;
    }

  private:
    std::map<std::string, Provider, std::less<>> providers_;
};

}  // namespace tb

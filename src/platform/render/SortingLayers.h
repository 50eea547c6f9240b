#pragma once
// The ordered sorting layer names of the scene: earlier layers draw first (further back).
// The renderer registers one as a service (runtime.services().get<SortingLayers>()) unless
// the app registered its own first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class SortingLayers {
  public:
    SortingLayers() = default;

    // Back to front. "Default" is always a layer; when the list lacks it, it goes first.
    void setLayers(std::vector<std::string> names);
    const std::vector<std::string>& layers() const { return names_; }
    // Position of the layer; unknown names draw on "Default".
    int order(std::string_view name) const;
    bool has(std::string_view name) const;
    // Bumped by setLayers (the renderer redraws when it moves).
    std::uint64_t version() const { return version_; }

  private:
    std::vector<std::string> names_{"Default"};
    std::uint64_t version_ = 1;
};

// Creation order for everything the world pass sorts (renderers and world draw callbacks), so
// that equal layer and order keep a stable sequence.
std::uint64_t nextDrawSequence();

}  // namespace tb

#pragma once
#include <cstdint>
#include <random>

namespace tb {

// Seedable random numbers for the game; ranges follow the scene scripts' habits.
class Random {
  public:
    explicit Random(std::uint32_t seed = 12345) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    // Integer in [minInclusive, maxExclusive); min when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
    }
    // Float in [min, max].
    float range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937 engine_;
};

}  // namespace tb

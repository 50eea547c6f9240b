#pragma once
// The display profile: a screen is a tablet or a phone by the nearest of three reference aspect
// ratios. Nothing is kept between calls, so a new resolution counts from the next call.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

struct Ratio {
    int width = 0;
    int height = 0;
};

enum class Device_Type { Pad = 0, Phone = 1 };

class ResolutionChecking : public tb::Behaviour {
  public:
    ResolutionChecking();

    std::vector<Ratio> basicRatio;

    // Classifies the runtime's current screen resolution.
    Device_Type Set();
    // The index into basicRatio of the entry nearest to ratio (an exact match first).
    int GetRatioIndex(float ratio) const;
    void OnValidate_check();

    // The same classification for any resolution, without a scene object.
    static Device_Type classify(int width, int height);

    std::string_view typeName() const override { return "ResolutionChecking"; }
};

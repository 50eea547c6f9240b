#pragma once
// One value model for everything that holds a value in a range: a slider's value, a scrollbar's
// position, an image's fill amount. Values are clamped to [min, max] and, with whole numbers on,
// rounded (halves to even).
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/ui/Signal.h"

namespace tb {

class RangeValue {
  public:
    RangeValue(float min = 0, float max = 1, float value = 0) : min_(min), max_(max) { value_ = fit(value); }

    float min() const { return min_; }
    float max() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    // 0..1 across the range (0 when the range is empty).
    float normalized() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

    // Each returns true when the value changed; listeners hear of it.
    bool setValue(float v) { return set(v, true); }
    bool setNormalized(float t) { return setValue(min_ + (max_ - min_) * t); }
    bool setValueWithoutNotify(float v) { return set(v, false); }
    void setRange(float min, float max) {
        min_ = min;
        max_ = max;
        set(value_, true, true);
    }
    void setMin(float v) { setRange(v, max_); }
    void setMax(float v) { setRange(min_, v); }
    void setWholeNumbers(bool on) {
        whole_ = on;
        set(value_, true, true);
    }

    Signal<float> onValueChanged;
    // The owning widget's own refresh, run before the listeners (and without them for
    // setValueWithoutNotify): moves a handle, redraws a fill.
    std::function<void()> onRefresh;

  private:
    float fit(float v) const {
        if (std::isnan(v)) v = min_;
        const float lo = std::min(min_, max_), hi = std::max(min_, max_);
        v = std::clamp(v, lo, hi);
        if (whole_) v = std::nearbyint(v);
        return v;
    }
    bool set(float v, bool notify, bool forceRefresh = false) {
        const float f = fit(v);
        const bool changed = f != value_;
        value_ = f;
        if ((changed || forceRefresh) && onRefresh) onRefresh();
        if (changed && notify) onValueChanged.emit(value_);
        return changed;
    }

    float min_, max_, value_ = 0;
    bool whole_ = false;
};

}  // namespace tb

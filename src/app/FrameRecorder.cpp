/*
 * Writes each frame's timings out as they come and keeps the step and drawing costs in memory for
 * the closing summary. An open file_ is the sign that recording is on: after a failed open or
 * after finish, further calls to add and finish do nothing.
 */
#include "app/FrameRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace tb {

FrameRecorder::FrameRecorder(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        Log::errorf("frame statistics not recorded: cannot write {} ({})", path, std::strerror(errno));
}

FrameRecorder::~FrameRecorder() {
    finish();
}

void FrameRecorder::add(double seconds, double stepMs, double drawMs, double presentMs, std::int64_t pixels,
                        bool presented) {
    if (!file_) return;
    std::fprintf(file_,
                 "{\"frame\":%llu,\"time\":%.4f,\"step_ms\":%.3f,\"draw_ms\":%.3f,\"present_ms\":%.3f,"
                 "\"area\":%lld,\"presented\":%s}\n",
                 static_cast<unsigned long long>(frame_++), seconds, stepMs, drawMs, presentMs,
                 static_cast<long long>(pixels), presented ? "true" : "false");
    costs_.push_back(stepMs + drawMs);
}

// Takes the costs by value because it sorts them; the caller's list keeps its frame order. No
// frames gives a summary of zeros.
FrameRecorder::Summary FrameRecorder::summarise(std::vector<double> costs) {
    Summary s;
    s.frames = costs.size();
    if (costs.empty()) return s;
    std::sort(costs.begin(), costs.end());
    // Nearest rank: the smallest cost at or above the share of frames.
    auto rank = [&](double q) {
        // With 10 costs, p50 takes rank 5 (index 4) and p99 takes ceil(9.9) = 10, the largest. The
        // clamp keeps the rank within 1 and the count, so the index stays valid.
        const auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(costs.size())));
        return costs[std::clamp<std::size_t>(k, 1, costs.size()) - 1];
    };
    s.p50 = rank(0.50);
    s.p99 = rank(0.99);
    s.max = costs.back();
    for (double c : costs) {
        // The counts overlap: a 40 ms frame is in both over16 and over33.
        if (c > 1000.0 / 60.0) ++s.over16;
        if (c > 1000.0 / 30.0) ++s.over33;
    }
    return s;
}

void FrameRecorder::finish() {
    if (!file_) return;
    const Summary s = summarise(costs_);
    std::fprintf(file_,
                 "{\"summary\":true,\"frames\":%zu,\"p50_ms\":%.3f,\"p99_ms\":%.3f,\"max_ms\":%.3f,"
                 "\"over_16_7_ms\":%zu,\"over_33_ms\":%zu}\n",
                 s.frames, s.p50, s.p99, s.max, s.over16, s.over33);
    std::fclose(file_);
    // Lets the destructor call finish again without a second summary or a second fclose.
    file_ = nullptr;
    Log::infof(
        "frame statistics in {}: {} frames, p50 {:.3f} ms, p99 {:.3f} ms, max {:.3f} ms, {} over "
        "16.7 ms, "
        "{} over 33 ms",
        path_, s.frames, s.p50, s.p99, s.max, s.over16, s.over33);
}

}  // namespace tb

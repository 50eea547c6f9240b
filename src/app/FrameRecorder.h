#pragma once
// --frame-stats FILE: one JSON line per frame (when it ended, the game step's, the drawing's and
// the present's milliseconds, the pixels redrawn, whether the frame reached the display) and, at
// the end, a summary line of the frame costs (step and drawing; a present with vsync is mostly
// waiting for the display, so it is not counted).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tb {

class FrameRecorder {
  public:
    // Logs and records nothing when the file cannot be written.
    explicit FrameRecorder(const std::string& path);
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    bool ok() const { return file_ != nullptr; }
    void add(double seconds, double stepMs, double drawMs, double presentMs, std::int64_t pixels,
             bool presented);

    struct Summary {
        std::size_t frames = 0;
        double p50 = 0, p99 = 0, max = 0;
        std::size_t over16 = 0, over33 = 0;
    };
    static Summary summarise(std::vector<double> costs);
    // Writes the summary line and closes the file; also done on destruction.
    void finish();

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    std::vector<double> costs_;
    std::uint64_t frame_ = 0;
};

}  // namespace tb

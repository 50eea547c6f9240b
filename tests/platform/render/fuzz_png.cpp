// libFuzzer entry for the PNG decoder: any input must decode or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/Log.h"
#include "platform/render/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        tb::Log::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    if (auto image = tb::decodePng(std::span(data, size))) {
        // Touch the pixels so a wrong size would be found by the sanitizers.
        volatile std::uint8_t sink = 0;
        for (std::uint8_t b : image->pixels()) sink = sink ^ b;
        (void)sink;
    }
    return 0;
}

// libFuzzer driver: the executable links exactly one entry, and a broken check aborts so the
// fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tbfuzz::Target target = [] {
        // Parsers log every rejected input; millions of lines would only slow the run.
        tb::Log::setSink([](tb::LogLevel, std::string_view) {});
        if (tbfuzz::targets().size() != 1) {
            std::fprintf(stderr, "fuzz driver: expected one entry, found %zu\n", tbfuzz::targets().size());
            std::abort();
        }
        return tbfuzz::targets().front();
    }();
    const std::string problem = target.entry(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", target.name, problem.c_str());
        std::abort();
    }
    return 0;
}

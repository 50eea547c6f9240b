#pragma once
// One entry per parser: takes any bytes and returns what went wrong with them, empty when
// nothing did. The libFuzzer drivers and the replay test call the same entries, so a crash
// found by one is replayed by the other.
#include <string>
#include <string_view>
#include <vector>

namespace tbfuzz {

using Entry = std::string (*)(std::string_view input);

struct Target {
    const char* name;  // also the folder of its corpus
    Entry entry;
};

// Every entry linked into this executable.
std::vector<Target>& targets();

struct Registration {
    Registration(const char* name, Entry entry) { targets().push_back({name, entry}); }
};

// Text of bytes that may not print, for failure messages.
std::string escaped(std::string_view bytes);

}  // namespace tbfuzz

#define TB_FUZZ_TARGET(name, entry) \
    static const ::tbfuzz::Registration tbFuzzRegistration_##name(#name, entry)

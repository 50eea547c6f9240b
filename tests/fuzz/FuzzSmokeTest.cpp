// Replays each parser's committed corpus, then a few thousand seeded mutations of it, through the
// same entries the libFuzzer drivers use, so every build runs them without clang.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Log.h"

namespace tbfuzz {
// Names the parser in test output instead of the entry's bytes.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}
}  // namespace tbfuzz

namespace {

namespace fs = std::filesystem;

std::vector<std::string> loadCorpus(const std::string& name) {
    // The committed inputs, and those the build makes (pictures are never committed).
    std::vector<fs::path> files;
    for (const fs::path& root : {fs::path(TB_FUZZ_CORPUS_DIR), fs::path(TB_FUZZ_MADE_CORPUS_DIR)}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(root / name, ec))
            if (e.is_regular_file()) files.push_back(e.path());
    }
    // The mutations must not depend on listing order or on where an input lives.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    std::vector<std::string> corpus;
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        corpus.push_back(text.str());
    }
    return corpus;
}

// Characters the parsers split or judge on come up far more often than chance would give them.
constexpr char kTrickyBytes[] = "{}[]\",:=&?/\\#.-+eE0123456789aFx \t\r\n\0\x7f\xff";
constexpr std::string_view kTricky(kTrickyBytes, sizeof kTrickyBytes - 1);

// FNV-1a: unlike std::hash, the same on every standard library.
std::uint32_t seedOf(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

class Mutator {
  public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    std::string mutate(const std::vector<std::string>& corpus) {
        std::string s = corpus[below(corpus.size())];
        const std::size_t steps = 1 + below(4);
        for (std::size_t i = 0; i < steps; ++i) step(s, corpus);
        return s;
    }

  private:
    std::mt19937 rng_;

    std::size_t below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }
    char anyByte() { return below(2) ? kTricky[below(kTricky.size())] : static_cast<char>(rng_() & 0xff); }

    void step(std::string& s, const std::vector<std::string>& corpus) {
        const std::size_t at = below(s.size() + 1);
        switch (below(7)) {
            case 0:  // change a byte
                if (!s.empty()) s[below(s.size())] = anyByte();
                break;
            case 1:  // insert a byte
                s.insert(at, 1, anyByte());
                break;
            case 2:  // cut a run
                s.erase(at, below(16) + 1);
                break;
            case 3:  // repeat a run, sometimes many times (deep nesting, long fields)
                if (at < s.size()) {
                    const std::string run = s.substr(at, below(8) + 1);
                    const std::size_t times = below(3) == 0 ? 200 + below(2000) : 1 + below(4);
                    std::string many;
                    for (std::size_t t = 0; t < times; ++t) many += run;
                    s.insert(at, many);
                }
                break;
            case 4: {  // splice in part of another input
                const std::string& other = corpus[below(corpus.size())];
                const std::size_t from = below(other.size() + 1);
                s.insert(at, other.substr(from, below(32) + 1));
                break;
            }
            case 5:  // truncate
                s.resize(at);
                break;
            default:  // swap two bytes
                if (s.size() > 1) std::swap(s[below(s.size())], s[below(s.size())]);
                break;
        }
    }
};

class FuzzSmoke : public testing::TestWithParam<tbfuzz::Target> {
  protected:
    void SetUp() override {
        // The parsers log each rejected input; thousands of lines would drown the output.
        previous_ = tb::Log::setSink([](tb::LogLevel, std::string_view) {});
    }
    void TearDown() override { tb::Log::setSink(previous_); }

  private:
    tb::Log::Sink previous_;
};

TEST_P(FuzzSmoke, CorpusAndMutations) {
    const tbfuzz::Target target = GetParam();
    const auto corpus = loadCorpus(target.name);
    ASSERT_FALSE(corpus.empty()) << "no corpus for " << target.name;
    for (const auto& input : corpus)
        ASSERT_EQ(target.entry(input), "") << "corpus input \"" << tbfuzz::escaped(input) << "\"";

    // Fixed seed per parser: a failure here is the same input on every run and machine.
    Mutator mutator(seedOf(target.name));
    for (int i = 0; i < 3000; ++i) {
        const std::string input = mutator.mutate(corpus);
        ASSERT_EQ(target.entry(input), "") << "mutation " << i << " \"" << tbfuzz::escaped(input) << "\"";
    }
}

// Stores, pictures and archives are made by the build's scripts; none is committed.
TEST(FuzzCorpus, NoMadeFormatIsCommitted) {
    using namespace std::string_view_literals;
    const std::string_view signatures[] = {"SQLite format 3"sv, "\x89PNG"sv, "PK\x03\x04"sv};
    for (const auto& e : fs::recursive_directory_iterator(TB_FUZZ_CORPUS_DIR)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::string head(16, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        for (std::string_view sig : signatures)
            EXPECT_FALSE(head.starts_with(sig)) << e.path() << " is a binary file: make it at build time";
    }
}

INSTANTIATE_TEST_SUITE_P(Parsers, FuzzSmoke, testing::ValuesIn(tbfuzz::targets()),
                         [](const testing::TestParamInfo<tbfuzz::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

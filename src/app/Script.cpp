/*
 * Turns script text into checked commands, and argument words into numbers, points and frame
 * counts. parseScript stops at the first bad line and leaves the commands read before it in the
 * result beside the error. It checks names and argument counts only; values stay words until
 * ScriptRunner converts them with the other functions, which return nothing on bad input instead
 * of throwing.
 */
#include "app/Script.h"

#include <cfloat>
#include <cmath>
#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

namespace tb {
namespace {

struct Arity {
    int min, max;  // max -1: any
};

// ScriptRunner::runOne indexes its arguments without checking, so the minimums here keep those
// reads in bounds.
const std::unordered_map<std::string, Arity>& commandTable() {
    static const std::unordered_map<std::string, Arity> table = {
        {"wait", {1, 1}},          {"frames", {1, 1}},       {"click", {1, 1}},
        {"press", {1, 1}},         {"release", {1, 1}},      {"drag", {3, 4}},
        {"type", {0, -1}},         {"key", {1, 1}},          {"call", {2, 3}},
        {"capture", {1, 1}},       {"expect-log", {1, -1}},  {"expect-shown", {1, 1}},
        {"expect-hidden", {1, 1}}, {"expect-text", {1, -1}}, {"state", {1, 1}},
        {"expect-focus", {1, 1}},  {"quit", {0, 0}},
    };
    return table;
}

// Dropping '\r' too lets a script with CRLF line ends parse like one with LF.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        const auto space = line.find_first_of(" \t");
        cmd.name = line.substr(0, space);
        // rest keeps the inner spacing that args lose: 'type a  b' gives rest 'a  b' but args 'a'
        // and 'b'.
        cmd.rest = space == std::string::npos ? "" : trim(line.substr(space + 1));
        std::istringstream words(cmd.rest);
        for (std::string w; words >> w;) cmd.args.push_back(w);
        auto it = commandTable().find(cmd.name);
        if (it == commandTable().end()) {
            out.error = fmt::format("line {}: unknown command '{}'", lineNo, cmd.name);
            return out;
        }
        const int n = static_cast<int>(cmd.args.size());
        if (n < it->second.min || (it->second.max >= 0 && n > it->second.max)) {
            out.error = fmt::format("line {}: wrong number of arguments for '{}'", lineNo, cmd.name);
            return out;
        }
        out.commands.push_back(std::move(cmd));
    }
    return out;
}

std::optional<double> parseScriptNumber(const std::string& word) {
    try {
        std::size_t used = 0;
        const double v = std::stod(word, &used);
        // stod accepts a number with a tail, so '12px' is refused by its used count of 2; '1e39'
        // fits a double but not a float.
        if (used != word.size() || !std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<ScriptPoint> parseScriptPoint(const std::string& target) {
    if (target.empty() || target[0] != '@') return std::nullopt;
    const auto comma = target.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto x = parseScriptNumber(target.substr(1, comma - 1));
    const auto y = parseScriptNumber(target.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return ScriptPoint{static_cast<float>(*x), static_cast<float>(*y)};
}

std::optional<long long> scriptFrameCount(double count, bool nearest) {
    constexpr double kMaxFrames = 1e12;
    // Written as a negation so that NaN is refused too; the upper bound keeps the conversion to
    // long long in range.
    if (!(count >= 0) || count > kMaxFrames) return std::nullopt;
    // 0.3 / 0.1 comes out just under 3 in doubles: nearest gives 3 where the cut gives 2.
    return nearest ? std::llround(count) : static_cast<long long>(count);
}

}  // namespace tb

#include "app/Script.h"

#include <sstream>
#include <unordered_map>

#include <fmt/format.h>

namespace tb {
namespace {

struct Arity {
    int min, max;  // max -1: any
};

const std::unordered_map<std::string, Arity>& commandTable() {
    static const std::unordered_map<std::string, Arity> table = {
        {"wait", {1, 1}},          {"frames", {1, 1}},        {"click", {1, 1}},
        {"press", {1, 1}},         {"release", {1, 1}},       {"drag", {3, 4}},
        {"type", {0, -1}},         {"key", {1, 1}},           {"call", {2, 3}},
        {"capture", {1, 1}},       {"expect-log", {1, -1}},   {"expect-shown", {1, 1}},
        {"expect-hidden", {1, 1}}, {"expect-text", {1, -1}},  {"state", {1, 1}},
        {"quit", {0, 0}},
    };
    return table;
}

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

}  // namespace tb

// The script parser: any text gives commands or one error naming a line that exists.
#include <fmt/format.h>
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/Script.h"
#include "fuzz/FuzzTarget.h"

namespace {

std::string check(std::string_view input) {
    const std::string text(input);
    const tb::ScriptParseResult result = tb::parseScript(text);
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    int previous = 0;
    for (const auto& cmd : result.commands) {
        if (cmd.line <= previous || cmd.line > lines)
            return fmt::format("command '{}' on line {} out of order or past the end", cmd.name, cmd.line);
        previous = cmd.line;
        if (cmd.name.empty() || cmd.name.find_first_of(" \t\r\n") != std::string::npos)
            return fmt::format("line {}: command name '{}' is empty or has blanks", cmd.line, cmd.name);
        // The arguments are the written rest split on blanks, nothing lost or added.
        std::istringstream words(cmd.rest);
        std::vector<std::string> again;
        for (std::string w; words >> w;) again.push_back(w);
        if (again != cmd.args) return fmt::format("line {}: arguments differ from the rest", cmd.line);
    }
    if (!result.error.empty()) {
        int line = 0;
        if (std::sscanf(result.error.c_str(), "line %d:", &line) != 1 || line <= previous || line > lines)
            return fmt::format("error '{}' names no line after the last command", result.error);
    }
    return {};
}

}  // namespace

TB_FUZZ_TARGET(script, check);

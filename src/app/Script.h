#pragma once
// The script mode: one command a line, '#' comments. Used for bug reports, end-to-end tests and for
// looking at the game as a player would.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tb {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;  // the rest of the line, split on spaces
    std::string rest;               // the rest of the line as written (for type and texts)
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // empty when the whole script parsed
};

// Splits a script into commands and checks each command's name and argument count.
ScriptParseResult parseScript(const std::string& text);

enum class ScriptExit { Ok = 0, ScriptError = 2, ExpectationFailed = 3 };

}  // namespace tb

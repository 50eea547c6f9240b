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

// A number argument: the whole word, finite and within a float's range (points and distances
// become floats).
std::optional<double> parseScriptNumber(const std::string& word);
// "@X,Y": a point of the reference frame; nothing for any other target.
struct ScriptPoint {
    float x = 0;
    float y = 0;
};
std::optional<ScriptPoint> parseScriptPoint(const std::string& target);
// The frames that "frames N" (cut to a whole count) or "wait S" (S / frame seconds, to the nearest)
// runs; nothing when negative or beyond a trillion frames, which no script could mean.
std::optional<long long> scriptFrameCount(double count, bool nearest);

enum class ScriptExit { Ok = 0, ScriptError = 2, ExpectationFailed = 3 };

}  // namespace tb

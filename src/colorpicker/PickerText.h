#pragma once
// Reading and writing the picker's field texts.
#include <optional>
#include <string>
#include <string_view>

namespace pickertext {

// A 32-bit integer, optionally signed, blanks around it allowed; none for anything else
// (including values that do not fit).
std::optional<int> parseInt(std::string_view text);
// A float the same way.
std::optional<float> parseFloat(std::string_view text);
// At most seven significant digits, no trailing zeros ("255", "127.5").
std::string floatText(float value);
std::string_view trimBlanks(std::string_view text);

}  // namespace pickertext

// The saved record's path value parser and the display-name check. The input is a path, or a
// product name and a path on two lines.
#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "gallery/SavedRecord.h"

namespace {

std::string check(std::string_view input) {
    std::string_view product = "Tailorbird";
    std::string_view path = input;
    if (const auto nl = input.find('\n'); nl != std::string_view::npos) {
        product = input.substr(0, nl);
        path = input.substr(nl + 1);
    }
    if (const auto parts = gallery::parsePath(path, product)) {
        if (parts->displayName != gallery::displayNameOf(path)) return "display names disagree";
        if (parts->displayName.find_first_of("?/") != std::string::npos ||
            parts->recordTag.find_first_of("?/") != std::string::npos)
            return fmt::format("tag '{}' or name '{}' holds a separator", parts->recordTag,
                               parts->displayName);
        if (parts->female != (parts->recordTag.find(gallery::kGirlTag) != std::string::npos))
            return "female flag disagrees with the tag";
    }

    // A name the check lets through must come back from the file name it is saved under.
    const std::string_view name = path;
    for (int character : {1, 2}) {
        const std::string_view tag = gallery::characterTag(character);
        const std::string value = gallery::pathValue("Tailorbird", tag, 7, name);
        const std::string reason = gallery::unsafeNameReason(name, value);
        if (!reason.empty()) continue;
        if (name.empty() || name == "." || name == ".." || value.size() > 255 ||
            name.find_first_of("/\\") != std::string_view::npos)
            return fmt::format("unsafe name '{}' let through", tbfuzz::escaped(name));
        for (char c : name)
            if (static_cast<unsigned char>(c) < 32 || c == 127)
                return fmt::format("name '{}' with a control character let through", tbfuzz::escaped(name));
        // A "?" in a name is kept in the file name, but only the part before it is shown.
        const std::string_view shown = name.substr(0, name.find('?'));
        const auto back = gallery::parsePath("/data/" + value, "Tailorbird");
        if (!back || back->displayName != shown || back->number != 7 || back->female != (character == 1))
            return fmt::format("name '{}' does not survive its file name", tbfuzz::escaped(name));
    }
    return {};
}

}  // namespace

TB_FUZZ_TARGET(savedpath, check);

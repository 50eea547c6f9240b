// Temporary-name recognition: a leftover sweep deletes what it recognises, so a saved picture's
// name must never be taken for one, and every name the writer uses must be.
#include <fmt/format.h>

#include "fuzz/FuzzTarget.h"
#include "gallery/SavedRecord.h"
#include "platform/store/DataFolder.h"

namespace {

std::string check(std::string_view input) {
    const bool temporary = tb::DataFolder::isTemporaryName(input);
    if (temporary && (input.size() < 2 || input.front() != '.'))
        return fmt::format("'{}' taken for a temporary name without its leading dot", tbfuzz::escaped(input));

    // As a display name: the saved picture's file name is never temporary; the writer's names
    // for it always are.
    for (int character : {1, 2}) {
        const std::string file = gallery::pathValue("Tailorbird", gallery::characterTag(character), 3, input);
        if (tb::DataFolder::isTemporaryName(file))
            return fmt::format("saved picture '{}' taken for a temporary name", tbfuzz::escaped(file));
        if (!gallery::unsafeNameReason(input, file).empty()) continue;
        for (const char* tail : {".tmp-1-1", ".tmp-4194304-18446744073709551615"}) {
            const std::string tmp = "." + file + tail;
            if (!tb::DataFolder::isTemporaryName(tmp))
                return fmt::format("writer's name '{}' not recognised", tbfuzz::escaped(tmp));
            if (tmp.size() > 255)
                return fmt::format("writer's name of {} bytes for an accepted name", tmp.size());
        }
    }
    return {};
}

}  // namespace

TB_FUZZ_TARGET(tempname, check);

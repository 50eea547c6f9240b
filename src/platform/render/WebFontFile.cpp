#include <system_error>

#include "platform/core/Log.h"
#include "platform/render/TextEngine.h"

namespace tb {

// The page has no fontconfig: the one font the game draws with is put beside the art when the
// browser build is assembled, and the page mounts that folder at /assets.
std::filesystem::path findFontFile(std::string_view family) {
    const std::filesystem::path file = "/assets/fonts/DejaVuSans.ttf";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::errorf("no font file for family {}: {} is missing", family, file.string());
        return {};
    }
    return file;
}

}  // namespace tb

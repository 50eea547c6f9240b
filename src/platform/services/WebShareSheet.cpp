/*
 * Reads the picture into memory and passes it to JavaScript, which tries the browser's share sheet
 * and falls back to a download. A true result means the bytes were handed over; what the user then
 * does is not reported back.
 */
#include "platform/services/WebShareSheet.h"

#include <emscripten.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/DataFolder.h"

namespace tb {

bool WebShareSheet::share(const ShareRequest& request) {
    if (request.filePath.empty()) {
        Log::error("Share refused: no file given");
        return false;
    }
    const auto bytes = files::readAll(request.filePath);  // logs why it could not
    if (!bytes) {
        Log::errorf("Share failed: {} is not a file", request.filePath);
        return false;
    }
    const std::string name = std::filesystem::path(request.filePath).filename().string();
    const std::string type = request.mimeType.empty() ? "image/png" : request.mimeType;
    // The bytes are copied out of the game's memory, which a Blob may not hold on to.
    EM_ASM(
        {
            var data = HEAPU8.slice($0, $0 + $1);
            var name = UTF8ToString($2);
            var type = UTF8ToString($3);
            var text = UTF8ToString($4);
            function download() {
                var url = URL.createObjectURL(new Blob([data], {type : type}));
                var a = document.createElement('a');
                a.href = url;
                a.download = name;
                document.body.appendChild(a);
                a.click();
                a.remove();
                // The address is released a minute later, because the click only starts the
                // download and the browser may still need the data.
                setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
            }
            try {
                var file = new File([data], name, {type : type});
                if (navigator.canShare && navigator.canShare({files : [file]})) {
                    // share answers through a promise, so its failure arrives after the C++ call
                    // has returned; download can still run then because data, name and type are
                    // JavaScript copies. AbortError means the user closed the sheet, which must
                    // not trigger a download.
                    navigator.share({files : [file], text : text}).catch(function(e) {
                        if (e && e.name !== 'AbortError') download();
                    });
                    return;
                }
            } catch (e) {
            }
            download();
        },
        bytes->data(), bytes->size(), name.c_str(), type.c_str(), request.body.c_str());
    Log::infof("Shared {} as a download named {}", request.filePath, name);
    return true;
}

}  // namespace tb

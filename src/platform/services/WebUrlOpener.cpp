#include "platform/services/WebUrlOpener.h"

#include <emscripten.h>

#include "platform/core/Log.h"

namespace tb {

bool WebUrlOpener::open(const std::string& url) {
    // A page cannot open the player's files; only web pages go on.
    if (!isWebUrl(url)) {
        Log::errorf("Not opening {}: only http and https addresses open from the browser", url);
        return false;
    }
    // With "noopener" the browser tells nothing back, not even a blocked popup.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    Log::infof("Opened {} in a new tab", url);
    return true;
}

}  // namespace tb

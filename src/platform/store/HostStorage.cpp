#include "platform/store/HostStorage.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <string>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

namespace tb::host {

void dataChanged() {
    // The copy to IndexedDB runs on the page's thread, whichever thread finished the write.
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.tbPersist) Module.tbPersist();
    });
}

bool ownsDataFolder() {
    return MAIN_THREAD_EM_ASM_INT({ return Module.tbOwnsData === false ? 0 : 1; }) != 0;
}

bool waitForAsset(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return true;
    const std::string name = file.string();
    MAIN_THREAD_EM_ASM({
        if (Module.tbNeedAsset) Module.tbNeedAsset(UTF8ToString($0));
    }, name.c_str());
    // The page's thread fetches; it cannot also wait for itself.
    if (emscripten_is_main_runtime_thread()) return false;
    using namespace std::chrono_literals;
    for (auto waited = 0ms; waited < 30s; waited += 20ms) {
        std::this_thread::sleep_for(20ms);
        if (std::filesystem::exists(file, ec)) return true;
    }
    Log::errorf("art {} did not arrive from the page", name);
    return false;
}

}  // namespace tb::host

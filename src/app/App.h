#pragma once
// The game process: picks the backends, opens the data folder and the preference store, registers
// the scenes and runs the frame loop.
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "platform/core/Runtime.h"
#include "platform/store/DataFolder.h"
#include "platform/store/InstanceLock.h"
#include "platform/store/PreferenceStore.h"

namespace tb {

class App {
public:
    explicit App(AppOptions options);
    ~App();

    // Returns the process exit code.
    int run();

private:
    bool openDataFolder();
    void runHeadless();

    AppOptions options_;
    std::optional<DataFolder> data_;
    std::optional<InstanceLock> lock_;
    std::optional<PreferenceStore> prefs_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace tb

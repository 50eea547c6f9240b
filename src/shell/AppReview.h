#pragma once
// The update check: fetches the version file once when the object starts and, when it announces
// a newer version and enables the prompt, shows the update panel whose button opens the store page.
#include <string>
#include <string_view>

#include "editor/EditorPorts.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Signal.h"
#include "shell/AppData.h"

namespace tb {
class Button;
class Text;
}  // namespace tb

class AppReview : public tb::Behaviour {
  public:
    AppReview();

    tb::Ref<tb::GameObject> updatePanel;
    tb::Ref<tb::Text> updatePanelTitle;
    tb::Ref<tb::Text> updatepanelMsg;
    tb::Ref<tb::Button> cancleUpdatePanelButton;
    tb::Ref<tb::Button> updateButton;
    std::string andridAppLink;
    std::string jsonFileUrl;  // empty: no check

    void onEnable() override;
    void onDisable() override;
    void start() override;

    tb::Routine RequestForFile();
    void OnUpdateButtonClick();
    void OnCancleButtonClick();
    // Shows the panel when data announces a newer version and enables the prompt.
    void CheckUpdateIsAvilabal(const AppData& data);

    std::string_view typeName() const override { return "AppReview"; }

  private:
    tb::ScopedConnection updateClick_, cancelClick_;
};

// The store review request: nothing to ask for on this platform, so it returns at once.
class iOSReviewRequest : public tb::Behaviour, public editor::ReviewPrompt {
  public:
    iOSReviewRequest() {
        ops_.add("Request", [this] { Request(); });
    }
    void Request() {}
    std::string_view typeName() const override { return "iOSReviewRequest"; }
};

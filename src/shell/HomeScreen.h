#pragma once
// The loading screen: loads "Main" in the background with its activation held back, fills the
// bar at one third of its length per second and lets "Main" take over once the bar is full.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace tb {
class Text;
class UiImage;
}  // namespace tb

class HomeScreen : public tb::Behaviour {
  public:
    HomeScreen();

    std::shared_ptr<tb::AsyncSceneLoad> asyncLoad;
    tb::Ref<tb::UiImage> Loading_Progress_Bar;
    tb::Ref<tb::Text> Loading_Progress_Value;

    void start() override;
    // The play button: starts loading unless a load is already under way.
    void onPlayBtnClick();
    tb::Routine LoadYourAsyncScene();

    bool isLoading() const { return loading_; }
    // "Loading: 45.7 %" for a fill of 0.4567.
    static std::string labelFor(float fillAmount);

    std::string_view typeName() const override { return "HomeScreen"; }

  private:
    void startLoading();
    void advanceBar();
    bool loading_ = false;
};

#pragma once
// A plain loader for a play button: loads build index 1 and shows the raw progress as the
// horizontal scale of a bar.
#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

class MainMenu : public tb::Behaviour {
  public:
    MainMenu();

    tb::Ref<tb::GameObject> bar;

    void PlayBtnClick();
    tb::Routine LoadYourAsyncScene();

    std::string_view typeName() const override { return "MainMenu"; }
};

#pragma once
// The in-house advert: opens the promoted app's store page.
#include <string>

#include "platform/core/Runtime.h"

class Inhouse_Ads : public tb::Behaviour {
  public:
    Inhouse_Ads();

    std::string AND_URL;  // the promoted app's store page (configuration)
    std::string Ad_URL;   // what Goto_URL opens; set from AND_URL at start

    void start() override;
    std::string_view typeName() const override { return "Inhouse_Ads"; }

    void Goto_URL();
};

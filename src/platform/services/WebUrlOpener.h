#pragma once
// Opening an address from the browser: a new tab (window.open), for web addresses only.
#include "platform/services/UrlOpener.h"

namespace tb {

class WebUrlOpener : public IUrlOpener {
  public:
    bool open(const std::string& url) override;
};

}  // namespace tb

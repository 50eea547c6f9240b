#pragma once
// Sharing from the browser: the browser's share sheet where it can share files, otherwise the
// picture is downloaded as a PNG under its own name.
#include "platform/services/ShareSheet.h"

namespace tb {

class WebShareSheet : public IShareSheet {
  public:
    // The opener is the desktop sheet's companion; the browser needs none. Same signature.
    explicit WebShareSheet(IUrlOpener&) {}

    bool share(const ShareRequest& request) override;
};

}  // namespace tb

/*
 * Takes the page address from the configuration at start and opens it on request; without an
 * address or an opener it only logs.
 */
#include "ads/Inhouse_Ads.h"

#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

Inhouse_Ads::Inhouse_Ads() {
    ops_.add("Goto_URL", [this] { Goto_URL(); });
}

void Inhouse_Ads::start() {
    // Later changes to AND_URL are not picked up.
    Ad_URL = AND_URL;
}

void Inhouse_Ads::Goto_URL() {
    if (Ad_URL.empty()) {
        tb::Log::info("Inhouse_Ads: no promoted app page is set");
        return;
    }
    auto* opener = runtime().services().get<tb::IUrlOpener>();
    if (!opener) {
        tb::Log::error("Inhouse_Ads: there is no URL opener to open " + Ad_URL);
        return;
    }
    tb::openWebPage(*opener, Ad_URL, "the promoted app page");
}

/*
 * Gives the lowercase word for an advert kind, used in log lines.
 */
#include "platform/services/Advertising.h"

namespace tb {

std::string_view adKindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

}  // namespace tb

/*
 * Returns the version text that the build defines as TB_VERSION.
 */
#include "platform/services/AppInfo.h"

#ifndef TB_VERSION
#error "TB_VERSION comes from the project version in CMake"
#endif

namespace tb {

std::string AppInfo::buildVersion() {
    return TB_VERSION;
}

}  // namespace tb

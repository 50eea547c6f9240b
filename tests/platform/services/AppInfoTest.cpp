#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/services/AppInfo.h"

using namespace tb;

TEST(AppInfo, NameAndTheProjectVersion) {
    AppInfo info;
    info.dataFolder = "/tmp/data";
    EXPECT_EQ(info.productName, "Tailorbird");
    EXPECT_EQ(info.version, TB_EXPECTED_VERSION);
    // The update check reads it as a plain decimal number.
    char* end = nullptr;
    std::strtod(info.version.c_str(), &end);
    EXPECT_EQ(*end, '\0');
}

/*
 * Feeds screen sizes to ResolutionChecking and checks which device type comes back. Set() reads
 * the size from the runtime's screen, while the static classify() takes it as arguments, and the
 * table test requires the same answer from both. The second test looks at the ratio table that
 * Set() leaves in basicRatio and at the index GetRatioIndex() picks from it.
 */
#include <gtest/gtest.h>

#include "shell/ResolutionChecking.h"
#include "shell/ShellFixture.h"

namespace {

struct Screen {
    int width, height;
    Device_Type expected;
    const char* what;
};

class ResolutionCheckingTest : public shelltest::ShellTest {};

TEST_F(ResolutionCheckingTest, ClassifiesByNearestReferenceRatio) {
    // The entries' ratios are about 1.334 (tablet), 1.778 and 2.164 (phones). So 2160 x 1440, at
    // 1.5, is 0.166 from the tablet and 0.278 from the nearer phone.
    const Screen cases[] = {
        {2208, 1242, Device_Type::Phone, "exact match of the 16:9 phone entry"},
        {1920, 1080, Device_Type::Phone, "16:9 has the same ratio as 2208 x 1242"},
        {2732, 2048, Device_Type::Pad, "exact match of the tablet entry"},
        {1792, 828, Device_Type::Phone, "exact match of the tall phone entry"},
        {2160, 1440, Device_Type::Pad, "3:2 lies nearer the tablet"},
        {1920, 1200, Device_Type::Phone, "16:10 lies nearer the phones"},
        {1536, 2048, Device_Type::Pad, "a portrait screen is nearest the tablet"},
        {3000, 1000, Device_Type::Phone, "wider than every entry: the widest phone"},
    };
    auto& rc = rt.createObject("ResolutionChecking").addComponent<ResolutionChecking>();
    for (const auto& c : cases) {
        rt.screen.resolutionWidth = c.width;
        rt.screen.resolutionHeight = c.height;
        EXPECT_EQ(rc.Set(), c.expected) << c.width << " x " << c.height << ": " << c.what;
        EXPECT_EQ(ResolutionChecking::classify(c.width, c.height), c.expected) << c.what;
    }
}

TEST_F(ResolutionCheckingTest, EveryCallRebuildsTheTable) {
    auto& rc = rt.createObject("ResolutionChecking").addComponent<ResolutionChecking>();
    rc.basicRatio = {{1, 1}};  // whatever was left in it does not count
    rt.screen.resolutionWidth = 2208;
    rt.screen.resolutionHeight = 1242;
    EXPECT_EQ(rc.Set(), Device_Type::Phone);
    // Fatal on a mismatch, because the lines below index up to 2.
    ASSERT_EQ(rc.basicRatio.size(), 3u);
    EXPECT_EQ(rc.basicRatio[0].width, 2732);
    EXPECT_EQ(rc.basicRatio[2].height, 1242);
    EXPECT_EQ(rc.GetRatioIndex(1792.0f / 828.0f), 1);
    // The switch between tablet and phone sits half-way between 1.334 and 1.778.
    EXPECT_EQ(rc.GetRatioIndex(1.55f), 0);
    EXPECT_EQ(rc.GetRatioIndex(1.56f), 2);
}

}  // namespace

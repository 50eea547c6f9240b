// The authoring aid that files loose thumbnails under their category panels by name.
#include <gtest/gtest.h>

#include "editor/AssetArranger.h"

namespace {

TEST(AssetArrangerTest, FilesHiddenThumbnailsByTheFirstMatchingWord) {
    tb::Runtime rt;
    auto& host = rt.createObject("Arranger");
    auto& a = host.addComponent<AssetArranger>();
    auto& parent = rt.createObject("Loose");
    a.Main_Parent = &parent;
    a._Eye_Brows = &rt.createObject("BrowPanel");
    a._Eyes = &rt.createObject("EyePanel");
    a._Pants = &rt.createObject("PantsPanel");
    a._Gloves = &rt.createObject("GlovePanel");

    struct Case {
        const char* name;
        bool hidden;
        const char* panel;  // where it ends up; "Loose" when it stays
    };
    const Case cases[] = {
        {"EyeBrow_3", true, "BrowPanel"},  // "Brow" is tested before "Eye"
        {"big_eye_1", true, "EyePanel"},
        {"pent7", true, "PantsPanel"},
        {"Pent7", true, "Loose"},  // case-sensitive
        {"Glove2", true, "GlovePanel"},
        {"Eye_shown", false, "Loose"},  // only hidden children are collected
        {"Lamp", true, "Loose"},
    };
    for (const auto& c : cases) rt.createObject(c.name, &parent).setActive(!c.hidden);

    a.Arrange();
    EXPECT_EQ(a.Current_Set_Of_Data.size(), 6u);
    a.SubArrange();
    for (const auto& c : cases) {
        tb::GameObject* o = nullptr;
        rt.forEachObject([&](tb::GameObject& g) {
            if (g.name() == c.name) o = &g;
        });
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parent()->name(), c.panel) << c.name;
    }
    EXPECT_EQ(a.Eye_Brows.size(), 1u);
    EXPECT_EQ(a.Eyes.size(), 1u);
    ASSERT_EQ(a.Current_Set_Of_Data.size(), 2u);  // the unmatched ones stay collected
    EXPECT_EQ(a.Current_Set_Of_Data[0]->name(), "Pent7");
    EXPECT_EQ(a.Current_Set_Of_Data_Dummy.size(), 6u);
}

}  // namespace

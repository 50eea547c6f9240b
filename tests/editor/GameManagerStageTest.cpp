// The character stage built from the catalogue: every array filled in catalogue order, second
// tones where the catalogue has them, drawing layers in the catalogue's order.
#include <algorithm>

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "kit/Catalogue.h"
#include "platform/render/SortingLayers.h"

TEST(CharacterStageTest, EveryArrayMatchesTheCatalogue) {
    EditorFixture f;
    for (int chr : {kit::kFemale, kit::kMale})
        for (int cat = 0; cat < kit::kCategoryCount; ++cat) {
            const std::string_view name = kit::arrayName(chr, cat);
            if (name.empty()) continue;
            SCOPED_TRACE(std::string(name));
            ItemArray* a = f.gm->itemArray(name);
            ASSERT_NE(a, nullptr);
            const auto& items = kit::items(chr, cat);
            ASSERT_EQ(a->size(), items.size());
            for (const auto& item : items) {
                tb::GameObject* o = EditorFixture::item(*a, item.option);
                ASSERT_NE(o, nullptr);
                EXPECT_FALSE(o->activeSelf());
                EXPECT_EQ(o->childCount(), item.hasChild ? 1u : 0u);
                EXPECT_EQ(EditorFixture::layerOf(o), scenes::stageLayer(cat));
                if (cat != kit::Background) {
                    EXPECT_EQ(o->parent(), f.stage.holders[static_cast<std::size_t>(chr - 1)]);
                }
            }
        }
    // The groups the editor relies on have their second tones.
    for (int opt = 25; opt <= 42; ++opt)
        EXPECT_EQ(EditorFixture::item(f.gm->HairsChar1, opt)->childCount(), 1u);
    for (const auto& eye : f.gm->EyesChar2) EXPECT_EQ(eye->childCount(), 1u);
    EXPECT_EQ(f.gm->BGs.size(), 22u);
    EXPECT_EQ(f.stage.holders.size(), 5u);
    ASSERT_EQ(f.gm->BackColor.size(), 3u);
    EXPECT_EQ(f.gm->BackColor[0].get(), f.stage.backColour);
    EXPECT_EQ(f.gm->BaseFemale->parent(), f.stage.holders[0]);
    EXPECT_EQ(f.gm->BaseMale->parent(), f.stage.holders[1]);
    EXPECT_GT(f.stage.missingPictures, 0);  // tests run without art
}

TEST(CharacterStageTest, LayersRunBackToFrontInCatalogueOrder) {
    tb::Runtime rt;
    tb::SortingLayers layers;
    layers.setLayers({"Default", "ui"});
    rt.services().set<tb::SortingLayers>(&layers);
    GameManager* gm = nullptr;
    {
        tb::Runtime::BuildScope scope(rt);
        gm = &rt.createObject("GameManager").addComponent<GameManager>();
        scenes::buildCharacterStage(rt, *gm);
    }
    auto pos = [&](std::string_view n) { return layers.order(n); };
    EXPECT_LT(pos("backdrop"), pos("backcolour"));
    EXPECT_LT(pos("backcolour"), pos("wings"));
    EXPECT_LT(pos("wings"), pos("base"));
    EXPECT_LT(pos("base"), pos("body"));
    EXPECT_LT(pos("pent"), pos("shirt"));
    EXPECT_LT(pos("shirt"), pos(scenes::stageLayer(kit::Hair)));
    EXPECT_LT(pos(scenes::stageLayer(kit::Hair)), pos(scenes::stageLayer(kit::Stickers)));
    EXPECT_EQ(pos("ui"), 1);  // layers already there keep their place
    EXPECT_EQ(EditorFixture::layerOf(gm->BaseFemale.get()), "base");
}

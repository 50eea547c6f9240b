// The character stage built from the catalogue: every array filled in catalogue order, second
// tones where the catalogue has them, drawing layers in the catalogue's order.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "kit/Catalogue.h"
#include "platform/render/Png.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"

// Builds the character stage and compares it with the catalogue: which objects exist, where they
// hang, which drawing layer they use and which picture size they load. The first test reads the
// stage an EditorFixture has made. The other two set up their own runtime, register the sorting
// layers as a service and only then call buildCharacterStage inside a BuildScope, because they
// need control over the existing layers, the screen height or the picture folder.
TEST(CharacterStageTest, EveryArrayMatchesTheCatalogue) {
    EditorFixture f;
    for (int chr : {kit::kFemale, kit::kMale})
        for (int cat = 0; cat < kit::kCategoryCount; ++cat) {
            const std::string_view name = kit::arrayName(chr, cat);
            // An empty name means this character has no array for the category.
            if (name.empty()) continue;
            SCOPED_TRACE(std::string(name));
            ItemArray* a = f.gm->itemArray(name);
            ASSERT_NE(a, nullptr);
            const auto& items = kit::items(chr, cat);
            // The sizes must agree before the loop looks items up by their option number.
            ASSERT_EQ(a->size(), items.size());
            for (const auto& item : items) {
                tb::GameObject* o = EditorFixture::item(*a, item.option);
                ASSERT_NE(o, nullptr);
                EXPECT_FALSE(o->activeSelf());
                EXPECT_EQ(o->childCount(), item.hasChild ? 1u : 0u);
                EXPECT_EQ(EditorFixture::layerOf(o), scenes::stageLayer(cat));
                // Both characters use the one BGs array, so backgrounds do not hang under a
                // character's holder. Characters count from 1 and holders from 0, hence chr - 1.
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
    // Two layers exist before the stage is built, which shows that building adds its own without
    // moving them.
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

TEST(CharacterStageTest, LargeWindowsTakeTheTwiceSizePicturesAtTheSameStageSize) {
    namespace fs = std::filesystem;
    const fs::path root =
        fs::temp_directory_path() /
        ("tb-stage-sharp-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears anything an earlier run left under the same name, such as a twice-size picture that
    // would change the result.
    fs::remove_all(root);
    const auto write = [&](const std::string& rel, int w, int h) {
        fs::create_directories((root / rel).parent_path());
        const auto bytes = tb::encodePng(tb::Image(w, h, tb::Rgba8{200, 150, 140, 255}));
        std::ofstream(root / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(kit::baseFile(kit::kFemale), 40, 64);
    write(kit::doubleFile(kit::baseFile(kit::kFemale)), 80, 128);
    write(kit::baseFile(kit::kMale), 40, 64);  // no twice-size picture: the usual one serves

    for (int height : {720, 1080}) {
        SCOPED_TRACE(height);
        tb::Runtime rt;
        // The height, like the picture root below, must be set before buildCharacterStage runs,
        // since the sprites are chosen while the stage is built.
        rt.screen.height = height;
        tb::SortingLayers layers;
        rt.services().set<tb::SortingLayers>(&layers);
        tb::SpriteLibrary lib(rt);
        lib.setRoot(root);
        GameManager* gm = nullptr;
        {
            tb::Runtime::BuildScope scope(rt);
            gm = &rt.createObject("GameManager").addComponent<GameManager>();
            scenes::buildCharacterStage(rt, *gm);
        }
        const auto sprite = [](tb::GameObject* o) { return o->getComponent<tb::SpriteRenderer>()->sprite(); };
        const auto female = sprite(gm->BaseFemale.get()), male = sprite(gm->BaseMale.get());
        ASSERT_TRUE(female && male);
        // The two heights fall on either side of 900: 720 takes the usual picture and 1080 the
        // twice-size one.
        const bool sharp = height >= 900;
        EXPECT_EQ(female->pixelsPerUnit(), sharp ? 200.0f : 100.0f);
        EXPECT_EQ(female->fullWidth(), sharp ? 80 : 40);
        // Either way the body takes the same room on the stage.
        EXPECT_FLOAT_EQ(female->size().x, 0.4f);
        // He has no twice-size file, so even at 1080 his density must stay 100; doubling it would
        // draw him at half size.
        EXPECT_EQ(male->pixelsPerUnit(), 100.0f);
    }
    fs::remove_all(root);
}

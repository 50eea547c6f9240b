// The outfit state, putting items on and taking them off, the layer swap and the interstitial
// count, on the real character stage.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "editor/EditorShared.h"
#include "editor/ResourceManager.h"
#include "kit/Catalogue.h"

namespace {

// Counts the countdown requests the editor makes, standing in for the advert panel.
class FakeDelayedAd : public tb::Behaviour, public editor::DelayedAdvert {
  public:
    int shows = 0;
    FakeDelayedAd() {
        // The editor asks for the countdown by this name, so the string has to match its call
        // exactly.
        ops_.add("Show_Ad_In_Few_Seconds", [this] { ++shows; });
    }
    std::string_view typeName() const override { return "Ads_withDelay"; }
};

// A collaborator from another folder, found by the role it plays: records which of its
// operations were called, in order.
template <typename Role>
class Recorder : public tb::Behaviour, public Role {
  public:
    // The vector is captured by reference and must still exist whenever an operation runs; the
    // operation name is copied into the lambda because the loop variable is gone by then. Entries
    // read as role name, dot, operation, for example "adManager.LoadAd", and several recorders can
    // share one vector to show the order between them.
    Recorder(std::vector<std::string> ops, std::vector<std::string>& calls) {
        for (const auto& op : ops)
            ops_.add(op, [op, &calls] { calls.push_back(std::string(Role::kName) + "." + op); });
    }
    std::string_view typeName() const override { return Role::kName; }
};

// Item numbers in category order from 0 to 14, then 16. Stickers, category 15, have no entry. A
// number field missing from this list would escape the start-up and reset tests.
std::vector<int> optionFields(const GameManager& g) {
    return {g.OptionNumBody,  g.OptionNumPent,   g.OptionNumShirt,   g.OptionNumShoes,
            g.OptionNumHairs, g.OptionNumEyes,   g.OptionNumBack,    g.OptionNumBrows,
            g.OptionNumMouth, g.OptionNumNose,   g.OptionNumGlasses, g.OptionNumScarf,
            g.OptionNumWings, g.OptionNumAccess, g.OptionNumGloves,  g.OptionNumFullCloth};
}

// Colour codes that reset to white. BaseColor is left out because its default is the skin tone
// 229172154, so the tests check it separately.
std::vector<std::string> itemCodes(const GameManager& g) {
    return {g.OptionNumPentC,   g.OptionNumShirtC,   g.OptionNumShoesC,     g.OptionNumHairsC,
            g.OptionNumEyesC,   g.OptionNumGlassesC, g.OptionNumScarfC,     g.OptionNumWingsC,
            g.OptionNumAccessC, g.OptionNumGlovesC,  g.OptionNumFullClothC, g.BackGroundColor};
}

}  // namespace

// ---- start-up and reset

TEST(GameManagerStartTest, ConstructionCodesGiveWayToStartUpDefaults) {
    // With false the fixture leaves start-up to the test, so the values set at construction can be
    // read before the first step replaces them.
    EditorFixture f(false);
    f.gm->OptionNumHairs = 7;  // whatever the scene or a constructor left behind
    for (const auto& c : itemCodes(*f.gm)) EXPECT_EQ(c, "000000000");
    EXPECT_EQ(f.gm->BaseColor, "000000000");

    // Shared by the three recorders, so the comparison below also fixes the order: adverts first,
    // then the small gallery, then the big one.
    std::vector<std::string> calls;
    {
        tb::Runtime::BuildScope scope(f.rt);
        f.rt.createObject("adManager")
            .addComponent<Recorder<editor::Adverts>>(
                std::vector<std::string>{"LoadAd", "LoadRewardBasedVideoAd"}, calls);
        tb::GameObject& galleries = f.rt.createObject("Galleries");
        const std::vector<std::string> mainCalling{"MainCalling"};
        galleries.addComponent<Recorder<editor::SmallGallery>>(mainCalling, calls);
        galleries.addComponent<Recorder<editor::BigGallery>>(mainCalling, calls);
        galleries.setActive(false);  // found while their panel is closed
    }
    // This first step runs start-up. The recorders have to exist before it, or their calls would
    // be lost.
    f.rt.step(1.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"adManager.LoadAd", "adManager.LoadRewardBasedVideoAd",
                                               "LoadGallery1.MainCalling", "LoadGallery.MainCalling"}));
    for (int v : optionFields(*f.gm)) {
        EXPECT_EQ(v, -1);
    }
    for (const auto& c : itemCodes(*f.gm)) EXPECT_EQ(c, "255255255");
    EXPECT_EQ(f.gm->BaseColor, "229172154");
    EXPECT_EQ(f.gm->valuePicker, 0);
    // Start-up leaves bottoms on "pent" and tops on "shirt", the arrangement the layer swap starts
    // from.
    EXPECT_EQ(EditorFixture::layerOf(EditorFixture::item(f.gm->PentsChar1, 0)), "pent");
    EXPECT_EQ(EditorFixture::layerOf(EditorFixture::item(f.gm->ShirtsChar2, 3)), "shirt");
    EXPECT_TRUE(f.log.contains("Update_Gallery"));
    EXPECT_EQ(f.gm->CanvasControler.get(), &f.cc->gameObject());

    // The loading cover goes after three seconds, not before.
    f.rt.advance(2.9);
    EXPECT_TRUE(f.loading->activeSelf());
    f.rt.advance(0.2);
    EXPECT_FALSE(f.loading->activeSelf());
}

TEST(GameManagerStartTest, IniEmptyPreparesOnlyTheTwoCharacters) {
    struct Case {
        int num;
        bool prepares;
    };
    // Only 1 and 2 name a character. 0, 3 and -1 lie just outside that range and must leave
    // everything as it was.
    for (Case c : {Case{1, true}, Case{2, true}, Case{0, false}, Case{3, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.num);
        EditorFixture f;
        // Marker values that the call would not set itself, so an untouched field can be told from
        // one that was reset.
        f.cc->character = 5;
        f.cc->SelectButon = 9;
        f.gm->BaseColor = "010203";
        f.gm->Ini_Empty(c.num);
        if (c.prepares) {
            EXPECT_EQ(f.cc->character, c.num);
            EXPECT_EQ(f.cc->SelectButon, 0);
            EXPECT_EQ(f.gm->BaseColor, "229172154");
            const GameManager& g = *f.gm;
            EXPECT_EQ(EditorFixture::tintOf((c.num == 1 ? g.BaseFemale : g.BaseMale).get()),
                      (Rgba{229, 172, 154, 255}));
            // Preparing a character recolours the body, and that marks a change.
            EXPECT_TRUE(ScreenShotTakeShared::checker);
        } else {
            EXPECT_EQ(f.cc->character, 5);
            EXPECT_EQ(f.cc->SelectButon, 9);
            EXPECT_EQ(f.gm->BaseColor, "010203");
            EXPECT_FALSE(ScreenShotTakeShared::checker);
        }
    }
}

TEST(GameManagerStartTest, ResetValueEmptiesBothCharacters) {
    EditorFixture f;
    GameManager& g = *f.gm;
    // Starts from non-zero locks so that the reset to 0 can be seen.
    f.prefs.setInt("Hlock", 3);
    f.prefs.setInt("SDlock", 2);
    // Dress both characters, colour some items, show the holders.
    for (auto [cat, opt] : std::vector<std::pair<int, int>>{{1, 2},
                                                            {2, 3},
                                                            {4, 30},
                                                            {5, 1},
                                                            {7, 1},
                                                            {8, 1},
                                                            {9, 1},
                                                            {10, 21},
                                                            {11, 1},
                                                            {12, 1},
                                                            {13, 1},
                                                            {14, 1},
                                                            {6, 4}})
        f.choose(1, cat, opt);
    f.colour(1, 4, 30, "010020030");
    // The last eye that takes a colour: the final ten do not, so the limit is count - 10 and this
    // is the one before it.
    const int lastColourableEye = kit::itemCount(1, 5) - 11;
    f.choose(1, 5, lastColourableEye);
    f.colour(1, 5, lastColourableEye, "010020030");
    f.colour(1, 6, 4, "100100100");
    f.choose(1, 3, 34);  // one of the last ten shoes
    // The garment takes off the top and the bottoms chosen earlier, so by the time of the reset
    // she wears it in their place.
    f.choose(1, 16, 2);
    f.colour(1, 16, 2, "200000000");
    for (auto [cat, opt] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 27}, {5, 2}, {10, 1}})
        f.choose(2, cat, opt);
    f.colour(2, 4, 27, "001002003");
    f.choose(1, 15, 2);
    // Coloured without being put on, to show below that the reset leaves the tint of his gloves
    // alone.
    f.colour(2, 14, 1, "001002003");
    for (auto* h : f.stage.holders) h->setActive(true);
    f.cc->CharItems[0]->setActive(true);

    g.ResetValue();

    for (int v : optionFields(g)) EXPECT_EQ(v, -1);
    for (const auto& c : itemCodes(g)) EXPECT_EQ(c, "255255255");  // the garment's code too
    EXPECT_EQ(g.BaseColor, "229172154");
    // The fallback of -1 tells a stored 0 from a key that has been deleted.
    EXPECT_EQ(f.prefs.getInt("Hlock", -1), 0);
    EXPECT_EQ(f.prefs.getInt("SDlock", -1), 0);
    EXPECT_TRUE(f.controlsHidden());
    for (const auto& o : f.cc->Chr) EXPECT_FALSE(o->activeSelf());
    for (const auto& o : f.cc->CharItems) EXPECT_FALSE(o->activeSelf());

    // Holds 27 of the 31 arrays. The body items of both characters, the stickers and his gloves
    // are missing because the reset does not empty them.
    const std::vector<const ItemArray*> emptied = {
        &g.PentsChar1,     &g.ShirtsChar1, &g.ShoesChar1,  &g.HairsChar1,   &g.EyesChar1,
        &g.EyesBrowsChar1, &g.MouthChar1,  &g.NoseChar1,   &g.GlassesChar1, &g.ScarfChar1,
        &g.WingsChar1,     &g.AccessChar1, &g.GlovesChar1, &g.FullCloths1,  &g.BGs,
        &g.PentsChar2,     &g.ShirtsChar2, &g.ShoesChar2,  &g.HairsChar2,   &g.EyesChar2,
        &g.EyesBrowsChar2, &g.MouthChar2,  &g.NoseChar2,   &g.GlassesChar2, &g.ScarfChar2,
        &g.WingsChar2,     &g.AccessChar2};
    for (const ItemArray* a : emptied) EXPECT_EQ(EditorFixture::shownCount(*a), 0);
    // Tints back to white, second tones included; the garment no longer carries its colour.
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(g.HairsChar1, 30)), kWhite);
    // The second tone is a separate child sprite with its own tint, so whitening the item alone
    // would leave half the hair coloured.
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(g.HairsChar1, 30)->child(0)), kWhite);
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(g.HairsChar2, 27)), kWhite);
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(g.EyesChar1, lastColourableEye)->child(0)), kWhite);
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(g.FullCloths1, 2)), kWhite);
    for (const auto& b : g.BackColor) EXPECT_EQ(EditorFixture::tintOf(b.get()), kWhite);
    // Stickers and his gloves are left as they are.
    EXPECT_TRUE(EditorFixture::shown(g.StickerChar1, 2));
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(g.GlovesChar2, 1)), (Rgba{1, 2, 3, 255}));
    // The body items stay where they are, in the reset skin tone.
    f.choose(1, 0, 2);
    g.ResetValue();
    EXPECT_TRUE(EditorFixture::shown(g.BodyChar1, 2));
    // Neither sampled item is the one being worn, so the skin tone goes onto hidden body items
    // too. It is a different colour from the 229, 172, 154 stored in BaseColor.
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(g.BodyChar1, 0)), (Rgba{253, 235, 229, 255}));
    EXPECT_EQ(EditorFixture::tintOf(EditorFixture::item(g.BodyChar2, 5)), (Rgba{253, 235, 229, 255}));
}

// ---- Replacement

TEST(ReplacementTest, EleventhReplacementChecksTheEditingTimeAndRestartsTheCount) {
    // The count is compared before the current choice is added. Ten choices bring it to 10; the
    // eleventh finds 10, checks the editing time, restarts at 0 and then counts itself, which
    // leaves 1.
    EditorFixture f;
    FakeDelayedAd* ad = nullptr;
    {
        tb::Runtime::BuildScope scope(f.rt);
        tb::GameObject& panel = f.rt.createObject("Ads_withDelay");
        ad = &panel.addComponent<FakeDelayedAd>();
        panel.setActive(false);  // the countdown panel waits hidden
    }
    // Above the 60 seconds in TimeInAdShowing, so the next check is allowed to ask for the
    // countdown.
    CanvasControllerShared::AdTimeStamp = 75;
    for (int i = 0; i < 10; ++i) f.choose(1, 4, i);
    EXPECT_EQ(ad->shows, 0);
    EXPECT_EQ(GameManagerShared::trackAdTop, 10);
    f.choose(1, 4, 10);
    EXPECT_EQ(ad->shows, 1);
    // Asking for the countdown also clears the collected editing time, so the next one has to be
    // earned again.
    EXPECT_FLOAT_EQ(CanvasControllerShared::AdTimeStamp, 0);
    EXPECT_EQ(GameManagerShared::trackAdTop, 1);
    EXPECT_TRUE(f.log.contains("this is it10"));

    // Too little editing time at the next check: nothing, yet the count starts again.
    CanvasControllerShared::AdTimeStamp = 59.5f;
    // The count stands at 1, so nine of these choices bring it to 10 and the tenth makes the
    // check. At 59.5 seconds that check asks for nothing, yet the count still returns to 1.
    for (int i = 0; i < 10; ++i) f.choose(1, 4, -1);  // even an empty choice counts
    EXPECT_EQ(ad->shows, 0 + 1);
    EXPECT_EQ(GameManagerShared::trackAdTop, 1);
    CanvasControllerShared::AdTimeStamp = 60;
    // Nine choices take the count from 1 to 10 without a check. The one after them makes it at
    // exactly 60 seconds, which shows that the limit itself is enough.
    for (int i = 0; i < 9; ++i) f.choose(2, 1, 1);
    EXPECT_EQ(ad->shows, 1);
    f.choose(2, 1, 1);
    EXPECT_EQ(ad->shows, 2);
}

// These choices put nothing on, but the shared steps must still run: counting, marking a change,
// closing the panels and opening the character's item list.
TEST(ReplacementTest, CommonPartRunsForEmptyChoicesAndCategoriesHeHasNot) {
    for (auto [chr, cat, opt] :
         std::vector<std::tuple<int, int, int>>{{2, 14, 0}, {2, 15, 0}, {2, 16, 0}, {1, 4, -1}}) {
        SCOPED_TRACE(testing::Message() << chr << "/" << cat << "/" << opt);
        EditorFixture f;
        // The picker and a colour control are opened first; otherwise finding them hidden
        // afterwards would say nothing.
        f.picker->setActive(true);
        f.gm->colorPalet[0]->setActive(true);
        f.choose(chr, cat, opt);
        EXPECT_EQ(GameManagerShared::trackAdTop, 1);
        EXPECT_TRUE(ScreenShotTakeShared::checker);
        EXPECT_FALSE(f.gallery->activeSelf());
        EXPECT_FALSE(f.picker->activeSelf());
        EXPECT_TRUE(f.controlsHidden());
        EXPECT_TRUE(f.cc->CharItems[static_cast<std::size_t>(chr - 1)]->activeSelf());
        EXPECT_FLOAT_EQ(f.pickerButon->localScale().x, 0.5f);
        EXPECT_EQ(f.gm->OptionNumGloves, -1);
        EXPECT_EQ(f.gm->OptionNumFullCloth, -1);
        EXPECT_EQ(EditorFixture::shownCount(f.gm->GlovesChar2), 0);
    }
}

TEST(ReplacementTest, ShowsOneItemStoresItsNumberAndLogsTheFemaleEvent) {
    EditorFixture f;
    f.choose(1, 4, 3);
    // A second choice in the same category has to hide the first, which the count of one shown
    // item proves.
    f.choose(1, 4, 5);
    EXPECT_EQ(f.gm->OptionNumHairs, 5);
    EXPECT_EQ(EditorFixture::shownCount(f.gm->HairsChar1), 1);
    EXPECT_TRUE(EditorFixture::shown(f.gm->HairsChar1, 5));
    EXPECT_EQ(f.analytics.events.back(), "Hairs_SelectedFromlist");
    f.choose(2, 4, 5);
    EXPECT_EQ(f.analytics.events.size(), 2u);  // none for him

    // An item the array does not have: the category is left bare and keeps its number.
    f.choose(1, 4, 999);
    // The old item is hidden before the new number is looked up, so an unknown number leaves the
    // category bare. The number is stored only when an item is found, so 5 stays although nothing
    // is shown.
    EXPECT_EQ(EditorFixture::shownCount(f.gm->HairsChar1), 0);
    EXPECT_EQ(f.gm->OptionNumHairs, 5);
}

TEST(ReplacementTest, EachFemaleCategoryLogsItsOwnEvent) {
    const std::vector<std::pair<int, const char*>> cases = {{0, nullptr},
                                                            {1, "Bottom_SelectedFromlist"},
                                                            {2, "Shirt_SelectedFromlist"},
                                                            {3, "Shoes_SelectedFromlist"},
                                                            {4, "Hairs_SelectedFromlist"},
                                                            {5, "Eyes_SelectedFromlist"},
                                                            {6, nullptr},
                                                            {7, "EyeBrows_SelectedFromlist"},
                                                            {8, "Mouth_SelectedFromlist"},
                                                            {9, "Nose_SelectedFromlist"},
                                                            {10, nullptr},
                                                            {11, nullptr},
                                                            {12, nullptr},
                                                            {13, nullptr},
                                                            {14, nullptr},
                                                            {15, nullptr},
                                                            {16, "FullCloths_SelectedFromlist"}};
    for (const auto& [cat, event] : cases) {
        SCOPED_TRACE(cat);
        EditorFixture f;
        // The whole event list is compared below, not just its last entry, so an extra event would
        // fail as well.
        f.choose(1, cat, 1);
        if (event)
            EXPECT_EQ(f.analytics.events, std::vector<std::string>{event});
        else
            EXPECT_TRUE(f.analytics.events.empty());
    }
}

TEST(ReplacementTest, FemaleColourControlsFollowTheItemGroups) {
    // The limits for shoes, hair and eyes are counted back from the end of the catalogue, while
    // bottoms and tops use fixed numbers.
    const int shoes = kit::itemCount(1, 3), hair = kit::itemCount(1, 4), eyes = kit::itemCount(1, 5);
    struct Case {
        int cat, opt;
        bool controls;
    };
    // The pairs straddle each limit: bottoms 26 and 27, tops 37 and 38, then the first shoe, hair
    // and eye without controls next to the last one that has them. An item without controls must
    // still be shown.
    const std::vector<Case> cases = {{0, 1, true},         {1, 26, true},         {1, 27, false},
                                     {2, 37, true},        {2, 38, false},        {2, 47, false},
                                     {3, shoes - 4, true}, {3, shoes - 3, false}, {4, hair - 6, true},
                                     {4, hair - 5, false}, {5, eyes - 11, true},  {5, eyes - 10, false},
                                     {7, 1, false},        {8, 1, false},         {9, 1, false},
                                     {10, 1, true},        {11, 1, true},         {12, 1, true},
                                     {13, 1, false},       {14, 1, false},        {16, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cat << "/" << c.opt);
        EditorFixture f;
        f.choose(1, c.cat, c.opt);
        EXPECT_EQ(f.controlsShown(), c.controls);
        EXPECT_TRUE(EditorFixture::shown(*f.gm->itemArray(1, c.cat), c.opt));
    }
}

TEST(ReplacementTest, LongTopHidesTheBottomsButKeepsTheirNumber) {
    EditorFixture f;
    f.choose(1, 1, 4);
    f.choose(1, 2, 40);
    EXPECT_EQ(EditorFixture::shownCount(f.gm->PentsChar1), 0);
    // The bottoms are only hidden here. A full-length garment, in contrast, also sets their number
    // to -1.
    EXPECT_EQ(f.gm->OptionNumPent, 4);
    EXPECT_EQ(f.gm->OptionNumShirt, 40);
    EXPECT_TRUE(f.controlsHidden());
}

TEST(ReplacementTest, TopsAndFullLengthGarmentsTakeEachOtherOff) {
    EditorFixture f;
    f.choose(1, 16, 3);
    f.choose(1, 2, 5);
    // Choosing a top clears the garment's number as well as hiding it, so the outfit state does
    // not name something no longer worn.
    EXPECT_EQ(f.gm->OptionNumFullCloth, -1);
    EXPECT_EQ(EditorFixture::shownCount(f.gm->FullCloths1), 0);
    EXPECT_TRUE(EditorFixture::shown(f.gm->ShirtsChar1, 5));

    f.choose(1, 16, 3);  // bottoms first, then a garment
    // Bottoms remove a garment just as tops do, although both of them can be worn together.
    f.choose(1, 1, 2);
    EXPECT_EQ(f.gm->OptionNumFullCloth, -1);
    f.choose(1, 2, 5);
    f.choose(1, 16, 4);
    EXPECT_EQ(f.gm->OptionNumPent, -1);
    EXPECT_EQ(f.gm->OptionNumShirt, -1);
    // Counts cannot be negative, so a sum of zero means both arrays are empty.
    EXPECT_EQ(EditorFixture::shownCount(f.gm->PentsChar1) + EditorFixture::shownCount(f.gm->ShirtsChar1), 0);
    EXPECT_TRUE(EditorFixture::shown(f.gm->FullCloths1, 4));
    EXPECT_EQ(f.gm->OptionNumFullCloth, 4);
    EXPECT_EQ(f.analytics.events.back(), "FullCloths_SelectedFromlist");
}

TEST(ReplacementTest, HoodedScarfAndHairExcludeEachOther) {
    EditorFixture f;
    f.choose(1, 4, 6);
    // Scarf 3 is the one that clashes with hair. It hides the hair and sets its number to -1,
    // whereas hair chosen later hides the scarf but keeps its number, so the two directions
    // differ.
    f.choose(1, 11, 3);
    EXPECT_EQ(EditorFixture::shownCount(f.gm->HairsChar1), 0);
    EXPECT_EQ(f.gm->OptionNumHairs, -1);
    EXPECT_TRUE(EditorFixture::shown(f.gm->ScarfChar1, 3));

    f.choose(1, 4, 6);  // the hair hides that scarf but leaves its number
    EXPECT_FALSE(EditorFixture::shown(f.gm->ScarfChar1, 3));
    EXPECT_EQ(f.gm->OptionNumScarf, 3);
    f.choose(1, 11, 2);  // other scarves leave the hair alone
    // Scarf 2 comes after the hair, and the hair has to survive it.
    EXPECT_TRUE(EditorFixture::shown(f.gm->HairsChar1, 6));
}

TEST(ReplacementTest, BackgroundEntryDependsOnCharacterAndDisplay) {
    struct Case {
        int chr, opt;
        bool phone;
        int entry;
        bool colourChoice;
    };
    // Only option 12 is redirected, to entry 18: for him on both displays, for her only on a
    // phone. The last two rows show other options mapping to their own number and offering the
    // colour controls.
    for (const Case& c :
         {Case{1, 12, false, 12, false}, Case{1, 12, true, 18, false}, Case{2, 12, false, 18, false},
          Case{2, 12, true, 18, false}, Case{1, 4, true, 4, true}, Case{2, 9, false, 9, true}}) {
        SCOPED_TRACE(testing::Message() << c.chr << "/" << c.opt << (c.phone ? " phone" : " tablet"));
        EditorFixture f;
        ResourceManager* resources = nullptr;
        {
            tb::Runtime::BuildScope scope(f.rt);
            resources = &f.rt.createObject("ResourceManager").addComponent<ResourceManager>();
        }
        const bool phone = c.phone;
        // Replaces the resolution check so the row decides the display: 1 stands for a phone, 0
        // for a tablet.
        resources->_ResolutionChecking = [phone] { return phone ? 1 : 0; };
        f.gm->_ResourceManager = resources;
        // Set to the opposite of the expected result, so the assertion passes only if the choice
        // really changes it.
        f.gm->BackColor[1]->setActive(!c.colourChoice);
        f.gm->BackGroundColor = "001001001";
        f.choose(c.chr, 6, c.opt);
        EXPECT_EQ(EditorFixture::shownCount(f.gm->BGs), 1);
        EXPECT_TRUE(EditorFixture::shown(f.gm->BGs, c.entry));
        // The choice is stored and not the redirected entry, so option 12 stays 12 while entry 18
        // is on show.
        EXPECT_EQ(f.gm->OptionNumBack, c.opt);
        EXPECT_EQ(f.gm->BackGroundColor, "255255255");
        EXPECT_EQ(f.gm->BackColor[1]->activeSelf(), c.colourChoice);
        EXPECT_EQ(f.controlsShown(), c.colourChoice);
    }
}

TEST(ReplacementTest, HeIsWhitenedWhileSheKeepsHerTints) {
    struct Case {
        int cat;
        std::string GameManager::*code;
    };
    const std::vector<Case> cases = {{1, &GameManager::OptionNumPentC},  {2, &GameManager::OptionNumShirtC},
                                     {3, &GameManager::OptionNumShoesC}, {4, &GameManager::OptionNumHairsC},
                                     {5, &GameManager::OptionNumEyesC},  {11, &GameManager::OptionNumScarfC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cat);
        EditorFixture f;
        for (int chr : {1, 2}) {
            // Item 1 is painted and item 2 chosen, then item 1 is read back. For him the whitening
            // therefore reaches an item that is not the one being put on.
            f.colour(chr, c.cat, 1, "010020030");
            f.choose(chr, c.cat, 2);
            tb::GameObject* painted = EditorFixture::item(*f.gm->itemArray(chr, c.cat), 1);
            if (c.cat == 5) painted = painted->child(0);  // eyes carry the colour on the iris
            // She keeps her colours except on scarves, which are whitened for her as for him.
            const bool keeps = chr == 1 && c.cat != 11;
            EXPECT_EQ(EditorFixture::tintOf(painted), keeps ? (Rgba{10, 20, 30, 255}) : kWhite)
                << "character " << chr;
            // The stored code follows the tint, so the code and the sprite agree after the change.
            EXPECT_EQ((*f.gm).*c.code, keeps ? "010020030" : "255255255") << "character " << chr;
        }
    }
}

// ---- removals

TEST(RemovalTest, EachRemovalTakesItsCategoryOff) {
    using Op = void (GameManager::*)(int);
    struct Case {
        const char* name;
        // Holding the operation as a member pointer lets the loop call it directly, in addition to
        // the call by name.
        Op op;
        int cat;
        int GameManager::*field;
        std::string GameManager::*code;  // null: no colour code
    };
    const std::vector<Case> cases = {
        {"RemovePent", &GameManager::RemovePent, 1, &GameManager::OptionNumPent,
         &GameManager::OptionNumPentC},
        {"RemoveShirt", &GameManager::RemoveShirt, 2, &GameManager::OptionNumShirt,
         &GameManager::OptionNumShirtC},
        {"RemoveShoes", &GameManager::RemoveShoes, 3, &GameManager::OptionNumShoes,
         &GameManager::OptionNumShoesC},
        {"RemoveHair", &GameManager::RemoveHair, 4, &GameManager::OptionNumHairs,
         &GameManager::OptionNumHairsC},
        {"RemoveEye", &GameManager::RemoveEye, 5, &GameManager::OptionNumEyes, &GameManager::OptionNumEyesC},
        {"Removepatern", &GameManager::Removepatern, 6, &GameManager::OptionNumBack, nullptr},
        {"RemoveEyeBrows", &GameManager::RemoveEyeBrows, 7, &GameManager::OptionNumBrows, nullptr},
        {"RemoveMouth", &GameManager::RemoveMouth, 8, &GameManager::OptionNumMouth, nullptr},
        {"RemoveNose", &GameManager::RemoveNose, 9, &GameManager::OptionNumNose, nullptr},
        {"Removeglass", &GameManager::Removeglass, 10, &GameManager::OptionNumGlasses,
         &GameManager::OptionNumGlassesC},
        {"RemoveScarf", &GameManager::RemoveScarf, 11, &GameManager::OptionNumScarf,
         &GameManager::OptionNumScarfC},
        {"RemoveWings", &GameManager::RemoveWings, 12, &GameManager::OptionNumWings,
         &GameManager::OptionNumWingsC},
        {"RemoveAccess", &GameManager::RemoveAccess, 13, &GameManager::OptionNumAccess,
         &GameManager::OptionNumAccessC},
        {"RemoveGloves", &GameManager::RemoveGloves, 14, &GameManager::OptionNumGloves,
         &GameManager::OptionNumGlovesC},
        {"RemoveFullCloth", &GameManager::RemoveFullCloth, 16, &GameManager::OptionNumFullCloth,
         &GameManager::OptionNumFullClothC}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        GameManager& g = *f.gm;
        f.choose(1, c.cat, 1);
        // Categories 1 to 13 exist for both characters, apart from the background, which they
        // share. For these he is dressed too, since one removal must clear both of them.
        const bool male = c.cat <= 13 && c.cat != 6 && c.cat != 0;
        if (male) f.choose(2, c.cat, 1);
        f.colour(1, c.cat, 1, "010020030");
        // Written directly, so the return to white can be seen whichever field the painting above
        // has used.
        if (c.code) g.*c.code = "010020030";
        tb::GameObject* worn = EditorFixture::item(*g.itemArray(1, c.cat), 1);
        // Taken after painting, because the removal must keep the colour on the sprite although it
        // resets the stored code.
        const Rgba tintBefore = EditorFixture::tintOf(worn);
        // Dressing has set the flag. It is cleared here so that the later check proves a removal
        // does not mark a change by itself.
        ScreenShotTakeShared::checker = false;
        for (auto& p : g.colorPalet) p->setActive(true);

        // Bound to a button: called by name with the ignored integer.
        ASSERT_TRUE(g.call(c.name, 7));
        EXPECT_EQ(g.*c.field, -1);
        if (c.code) {
            EXPECT_EQ(g.*c.code, "255255255");
        }
        EXPECT_EQ(EditorFixture::shownCount(*g.itemArray(1, c.cat)), 0);
        if (male) {
            EXPECT_EQ(EditorFixture::shownCount(*g.itemArray(2, c.cat)), 0);
        }
        EXPECT_TRUE(f.controlsHidden());
        EXPECT_EQ(EditorFixture::tintOf(worn), tintBefore);  // tints stay on the sprite
        EXPECT_FALSE(ScreenShotTakeShared::checker);

        // Again, with nothing worn: still hides the controls and clears the field.
        for (auto& p : g.colorPalet) p->setActive(true);
        // A number with nothing shown to match it: the removal has to clear the field without
        // relying on finding a visible item.
        g.*c.field = 5;
        (g.*c.op)(0);
        EXPECT_EQ(g.*c.field, -1);
        EXPECT_TRUE(f.controlsHidden());
    }
}

TEST(RemovalTest, BackgroundRemovalKeepsTheBackgroundColour) {
    EditorFixture f;
    f.choose(1, 6, 3);
    f.colour(1, 6, 3, "090080070");
    f.gm->Removepatern(0);
    // Choosing a background resets this code to white, but taking one off does not, so the colour
    // outlasts the picture.
    EXPECT_EQ(f.gm->BackGroundColor, "090080070");
}

// ---- the layer swap

TEST(SwipLayerTest, SwapsTopsAndBottomsBothWays) {
    struct Case {
        int chr, cat;
        const char* logLine;  // null: he logs nothing
    };
    for (const Case& c :
         {Case{1, 2, "sorting is shirt"}, Case{1, 1, "sorting is pent"}, Case{2, 2, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.chr << "/" << c.cat);
        EditorFixture f;
        ItemArray& tops = c.chr == 1 ? f.gm->ShirtsChar1 : f.gm->ShirtsChar2;
        ItemArray& bottoms = c.chr == 1 ? f.gm->PentsChar1 : f.gm->PentsChar2;
        // SwipLayer has no arguments. It works from the character and category on the canvas
        // controller and from OptionNum, so all three have to be set before the call.
        f.cc->character = c.chr;
        f.cc->SelectButon = c.cat;
        f.gm->OptionNum = 2;
        f.gm->SwipLayer();
        if (c.logLine) {
            EXPECT_TRUE(f.log.contains(c.logLine));
        }
        // The swap moves whole arrays and not just the item being worn, so an item chosen later
        // lands on the swapped layer too.
        for (const auto& t : tops) EXPECT_EQ(EditorFixture::layerOf(t.get()), "pent");
        for (const auto& b : bottoms) EXPECT_EQ(EditorFixture::layerOf(b.get()), "shirt");
        // With the same selection, a second call finds the layers exchanged and puts them back.
        f.gm->SwipLayer();
        for (const auto& t : tops) EXPECT_EQ(EditorFixture::layerOf(t.get()), "shirt");
        for (const auto& b : bottoms) EXPECT_EQ(EditorFixture::layerOf(b.get()), "pent");
    }
}

TEST(SwipLayerTest, ItemOutsideTheArraySwapsNothing) {
    EditorFixture f;
    f.cc->character = 1;
    f.cc->SelectButon = 2;
    // -1 is the number for nothing chosen, so there is no item whose layer could decide the
    // direction.
    f.gm->OptionNum = -1;
    f.gm->SwipLayer();
    EXPECT_EQ(EditorFixture::layerOf(EditorFixture::item(f.gm->ShirtsChar1, 0)), "shirt");
    EXPECT_EQ(EditorFixture::layerOf(EditorFixture::item(f.gm->PentsChar1, 0)), "pent");
}

// ---- the state the script mode reports

TEST(GameManagerStateTest, ReportsFieldsAndShownItems) {
    EditorFixture f;
    f.choose(1, 2, 40);
    f.choose(1, 6, 3);
    const nlohmann::json all = f.providers.collect();
    ASSERT_TRUE(all.contains("GameManager"));
    const nlohmann::json& s = all["GameManager"];
    EXPECT_EQ(s["OptionNumShirt"], 40);
    EXPECT_EQ(s["OptionNumFullClothC"], "255255255");
    EXPECT_EQ(s["BaseColor"], "229172154");
    EXPECT_EQ(s["character"], 1);
    // The selection reported is that of the latest choice, the background, although the shirt is
    // still worn.
    EXPECT_EQ(s["SelectButon"], 6);
    // One count for each of the two choices above.
    EXPECT_EQ(s["trackAdTop"], 2);
    EXPECT_EQ(s["checker"], true);
    for (const char* k : {"Is_in_EditMode", "AdTimeStamp", "trackAd", "valuePicker", "BackGroundColor"})
        EXPECT_TRUE(s.contains(k)) << k;
    // "shown" maps an array's name to the option numbers visible in it. An array with nothing
    // visible is still listed, with an empty list, so a reader of the state need not handle a
    // missing key.
    EXPECT_EQ(s["shown"]["ShirtsChar1"], nlohmann::json::array({40}));
    EXPECT_EQ(s["shown"]["BGs"], nlohmann::json::array({3}));
    EXPECT_EQ(s["shown"]["PentsChar2"], nlohmann::json::array());
    EXPECT_EQ(s["shown"].size(), 31u);  // sixteen of hers, fourteen of his, the backgrounds
}

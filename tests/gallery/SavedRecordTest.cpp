// The record's key scheme and path values, and the names that may become part of a file name.
#include <gtest/gtest.h>

#include "editor/GameManager.h"
#include "gallery/SavedRecord.h"
#include "platform/store/PreferenceStore.h"

namespace {

// These strings are the stored format. Changing one would leave existing saves under keys the
// program no longer looks up. Character 3 stands for a number outside the usual two and is given
// the "Boy" tag.
TEST(SavedRecord, KeysAndPathValues) {
    EXPECT_EQ(gallery::counterKey("Girl"), "GirlNum");
    EXPECT_EQ(gallery::pathKey("Boy", 12), "BoyPath12");
    EXPECT_EQ(gallery::recordKey("Girl", 3, "PC"), "Girl3PC");
    EXPECT_EQ(gallery::pathValue("Tailorbird", "Girl", 3, "Anna"), "TailorbirdGirl3?Anna");
    EXPECT_EQ(gallery::characterTag(1), "Girl");
    EXPECT_EQ(gallery::characterTag(2), "Boy");
    EXPECT_EQ(gallery::characterTag(3), "Boy");
}

// parsePath is the way back from pathValue: "/data/TailorbirdGirl3?Anna" gives the name "Anna",
// the tag "Girl3", the number 3 and female. An empty name after the "?" still parses.
TEST(SavedRecord, PathValuesReadBack) {
    struct Case {
        std::string path;
        std::string display, tag;
        int number;
        bool female;
    };
    const Case cases[] = {
        {"/data/TailorbirdGirl3?Anna", "Anna", "Girl3", 3, true},
        {"/data/TailorbirdBoy12?Max Power", "Max Power", "Boy12", 12, false},
        {"/data/TailorbirdGirl1?Ann?ie", "Ann", "Girl1", 1, true},  // shown up to the "?"
        {"/da?ta/TailorbirdBoy2?Zed", "Zed", "Boy2", 2, false},     // a "?" in the folder is not the name's
        {"TailorbirdGirl7?", "", "Girl7", 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto parts = gallery::parsePath(c.path, "Tailorbird");
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->displayName, c.display);
        EXPECT_EQ(parts->recordTag, c.tag);
        EXPECT_EQ(parts->number, c.number);
        EXPECT_EQ(parts->female, c.female);
    }
    EXPECT_FALSE(gallery::parsePath("/data/OtherGirl3?Anna", "Tailorbird"));
    EXPECT_FALSE(gallery::parsePath("/data/", "Tailorbird"));  // a number without a path key
}

// The check takes the typed name and the file name built from it, since a name can be harmless in
// itself and still too long once the 16 bytes of "TailorbirdGirl1?" stand before it. 250 bytes
// become 266, over the limit; 230 become 246, which fits but leaves too little for the temporary
// name; 205 become 221 and pass.
TEST(SavedRecord, NamesThatCannotBecomeFileNames) {
    const std::string longName(250, 'a');
    struct Case {
        std::string name;
        bool refused;
    };
    const Case cases[] = {
        {"Anna", false},
        {"Ann?ie", false},
        {"Zoë & Co.", false},
        {"", true},
        {"a/b", true},
        {"..", true},
        {".", true},
        {"a\\b", true},
        {std::string("a\0b", 3), true},
        {"tab\there", true},
        {"bell\x07", true},
        {"del\x7f", true},
        {longName, true},               // with the product name and tag the file name passes 255 bytes
        {std::string(230, 'b'), true},  // its temporary file name would pass 255 bytes
        {std::string(205, 'b'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size() > 20 ? std::to_string(c.name.size()) + " bytes" : c.name);
        const std::string file = gallery::pathValue("Tailorbird", "Girl", 1, c.name);
        // An empty reason means the name is accepted.
        EXPECT_EQ(!gallery::unsafeNameReason(c.name, file).empty(), c.refused);
    }
}

// The same outfit is written once for each character, then the female record is erased. The eraser
// has to reach the keys the writer made, or a deleted record would keep parts of its outfit.
TEST(SavedRecord, WriterAndEraserAgreeOnKeysAndTypes) {
    GameManager gm;  // only its outfit fields are read
    gm.OptionNumPent = 3;
    gm.OptionNumPentC = "062191255255";
    gm.OptionNumFullCloth = 2;
    gm.BaseColor = "229172154";
    gm.BackGroundColor = "255255255";
    auto prefs = tb::PreferenceStore::inMemory();
    gallery::writeRecord(prefs, gm, 1, 4);
    gallery::writeRecord(prefs, gm, 2, 4);
    int girl = 0, boy = 0;
    for (const auto& e : prefs.entries()) {
        // Counts keys by prefix. "Girl4" would match number 40 as well, but only number 4 is
        // written here, and "GirlPath4" doesn't start that way.
        girl += e.key.rfind("Girl4", 0) == 0;
        boy += e.key.rfind("Boy4", 0) == 0;
    }
    EXPECT_EQ(girl, 29);
    EXPECT_EQ(boy, 27);
    EXPECT_EQ(prefs.getInt("Girl4P"), 3);
    EXPECT_EQ(prefs.getString("Girl4PC"), "062191255255");
    EXPECT_EQ(prefs.getInt("Girl4FL"), 2);
    // The outfit has this option set to 2, yet the male record gets no key for it.
    EXPECT_FALSE(prefs.hasKey("Boy4FL"));

    prefs.setString("GirlPath4", "TailorbirdGirl4?A");
    gallery::eraseRecord(prefs, true, 4);
    EXPECT_FALSE(prefs.hasKey("GirlPath4"));
    // Erasing removes the path key, which is what makes a record count as listed, but keeps the
    // others and sets them to the integer -1. That changes the type of colours such as Girl4PC,
    // which held a string before. The base and background colours are the two that stay strings.
    for (const auto& e : prefs.entries()) {
        if (e.key.rfind("Girl4", 0) != 0) continue;
        SCOPED_TRACE(e.key);
        if (e.key == "Girl4BaseColor" || e.key == "Girl4BackGColor") {
            EXPECT_EQ(e.type, tb::PreferenceStore::Type::String);
        } else {
            EXPECT_EQ(e.type, tb::PreferenceStore::Type::Int);
            EXPECT_EQ(e.intValue, -1);
        }
    }
}

}  // namespace

/*
 * Checks how JSON text is parsed into an object reader and copied member by member into plain
 * variables. The rule behind most cases is that a failed read returns false and leaves the target
 * as it was, so defaults survive missing members, wrong types and unparsable text. Problems are
 * looked for in captured log lines, which carry the document's label and the path to the member.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/net/JsonReader.h"

using namespace tb;

namespace {

// Shaped like the update check's record: defaults survive whatever the file leaves out.
struct VersionRecord {
    int id = 0;
    std::string title;
    std::string androidVersionCode;
    int androidEnabled = 0;
    // A default other than zero, so a read that wrongly resets its target to zero would show.
    double ratio = 0.5;
    bool flag = false;

    // Ignores the result of each read: a missing or mistyped member just leaves its default, and
    // the remaining ones are still read.
    void readFrom(const JsonObjectReader& r) {
        r.read("id", id);
        r.read("title", title);
        r.read("android_version_code", androidVersionCode);
        r.read("android_enabled", androidEnabled);
        r.read("ratio", ratio);
        r.read("flag", flag);
    }
};

}  // namespace

TEST(JsonReader, FillsPresentMembersAndKeepsDefaultsForMissingOnes) {
    JsonObjectReader r;
    ASSERT_TRUE(r.parse(R"({"id": 7, "title": "New", "android_version_code": "1.4",
                             "ratio": 2, "unknown": null, "Title": "case matters"})"));
    VersionRecord v;
    v.readFrom(r);
    EXPECT_EQ(v.id, 7);
    EXPECT_EQ(v.title, "New");
    EXPECT_EQ(v.androidVersionCode, "1.4");
    EXPECT_EQ(v.androidEnabled, 0);
    EXPECT_DOUBLE_EQ(v.ratio, 2.0);  // an integer is a fine double
    EXPECT_FALSE(v.flag);
    // The null member counts, and "Title" is a separate name from "title".
    EXPECT_EQ(r.memberNames().size(), 6u);
}

TEST(JsonReader, WrongTypesKeepTheDefaultAndNameTheMember) {
    LogCapture cap;
    JsonObjectReader r;
    // Each value is close to the wanted type but not converted: digits in quotes are no int, 1.5
    // is no int, 1 is no bool and 1.4 is no string.
    ASSERT_TRUE(r.parse(R"({"id": "7", "title": 5, "android_enabled": 1.5,
                             "ratio": "x", "flag": 1, "android_version_code": 1.4})",
                        "version file"));
    VersionRecord v;
    v.readFrom(r);
    VersionRecord defaults;
    EXPECT_EQ(v.id, defaults.id);
    EXPECT_EQ(v.title, defaults.title);
    EXPECT_EQ(v.androidEnabled, defaults.androidEnabled);
    EXPECT_EQ(v.ratio, defaults.ratio);
    EXPECT_EQ(v.flag, defaults.flag);
    EXPECT_EQ(v.androidVersionCode, defaults.androidVersionCode);
    // One error for each of the six mismatched members.
    EXPECT_EQ(cap.errorCount(), 6);
    EXPECT_TRUE(cap.containsError("version file: member \"android_enabled\""));

    int small = 1;
    // A whole number, but beyond the 2147483647 that a 32-bit int can hold; it must be refused,
    // not truncated.
    ASSERT_TRUE(r.parse(R"({"n": 99999999999})"));
    EXPECT_FALSE(r.read("n", small));
    EXPECT_EQ(small, 1);
}

TEST(JsonReader, TextThatIsNotAnObjectIsAFailure) {
    // Covers empty text, valid JSON of other kinds, an object cut off midway and extra text after
    // a complete object.
    for (const char* text : {"", "[1,2]", "\"s\"", "42", "{\"a\": ", "null", "{} trailing"}) {
        JsonObjectReader r;
        EXPECT_FALSE(r.parse(text)) << text;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the detail after it free.
        EXPECT_EQ(r.error().rfind("not a JSON object", 0), 0u) << r.error();
        std::string s = "kept";
        EXPECT_FALSE(r.read("a", s));
        EXPECT_EQ(s, "kept");
    }
}

TEST(JsonReader, NestedObjectsReadWithTheirPathInLogLines) {
    LogCapture cap;
    JsonObjectReader r;
    ASSERT_TRUE(r.parse(R"({"ads": {"fillRate": 0.25, "seed": "x"}, "flat": 3})", "settings"));
    JsonObjectReader ads;
    ASSERT_TRUE(r.read("ads", ads));
    double fill = 1.0;
    int seed = 0;
    EXPECT_TRUE(ads.read("fillRate", fill));
    EXPECT_FALSE(ads.read("seed", seed));
    EXPECT_DOUBLE_EQ(fill, 0.25);
    // The nested reader's label is the parent's label and the member name joined by a dot.
    EXPECT_TRUE(cap.containsError("settings.ads: member \"seed\""));

    JsonObjectReader flat;
    EXPECT_FALSE(r.read("flat", flat));
    EXPECT_FALSE(flat.valid());
}

TEST(JsonReader, TextNestedTooDeepIsRefusedBeforeItCanExhaustTheStack) {
    // The two enclosing objects add to the depth: 200 brackets make 202 levels, under the limit of
    // 256, while 300 make 302.
    auto nested = [](int levels) {
        return R"({"ads": {"x": )" + std::string(levels, '[') + std::string(levels, ']') + "}}";
    };
    JsonObjectReader r;
    ASSERT_TRUE(r.parse(nested(200)));
    JsonObjectReader ads;
    EXPECT_TRUE(r.read("ads", ads));

    // Brackets inside strings are text, not nesting.
    ASSERT_TRUE(r.parse(R"({"s": ")" + std::string(5000, '[') + R"(\"["})"));

    for (int levels : {300, 100000}) {
        EXPECT_FALSE(r.parse(nested(levels))) << levels;
        EXPECT_EQ(r.error(), "not a JSON object (nested more than 256 levels deep)");
        // The reader held a good document before; a failed parse must not leave its members
        // readable.
        EXPECT_FALSE(r.read("ads", ads));
    }
}

TEST(JsonReader, AMemberGivenTwiceKeepsItsFirstValueAtEveryLevel) {
    LogCapture cap;
    JsonObjectReader r;
    ASSERT_TRUE(r.parse(R"({"title": "First", "id": 1, "title": "Second",
                             "ads": {"seed": 1, "seed": 2}, "list": [{"a": 1, "a": 2}]})",
                        "version file"));
    std::string title;
    EXPECT_TRUE(r.read("title", title));
    EXPECT_EQ(title, "First");
    // title, id, ads and list: the repeated title is counted once.
    EXPECT_EQ(r.memberNames().size(), 4u);
    JsonObjectReader ads;
    ASSERT_TRUE(r.read("ads", ads));
    int seed = 0;
    EXPECT_TRUE(ads.read("seed", seed));
    // The first value wins inside a nested object too, not just at the top level.
    EXPECT_EQ(seed, 1);
    EXPECT_TRUE(cap.contains("version file: member \"title\" is given more than once; keeping the first"));
    // The same name in sibling objects is no repeat.
    ASSERT_TRUE(r.parse(R"({"a": {"x": 1}, "b": {"x": 2}})"));
    JsonObjectReader b;
    ASSERT_TRUE(r.read("b", b));
    int x = 0;
    EXPECT_TRUE(b.read("x", x));
    EXPECT_EQ(x, 2);
}

// The game's JSON reader and writer: what the assets, the store's answers and the probes hold
// reads back the same, and a text that is not JSON is refused with the line where it broke.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/resources/json.h"

namespace pd {
namespace {

TEST(Json, ReadsWhatItWritesAndKeepsTexts) {
    const std::string text =
        R"({"name":"Bubble \"7\"","tab":"a\tb\\c\n","ru":"ПАУЗА","escaped":"\u00e9\ud83d\ude00","whole":-12,)"
        R"("fraction":0.10000000149011612,"two":2.0,"tiny":1e-07,"list":[true,false,null,[],{}]})";
    Json j = Json::parse(text);
    EXPECT_EQ(j.stringOr("name", ""), "Bubble \"7\"");
    EXPECT_EQ(j.stringOr("ru", ""), "ПАУЗА");
    EXPECT_EQ(j.stringOr("escaped", ""), "é😀");
    EXPECT_TRUE(j.find("whole")->isWholeNumber());
    EXPECT_FALSE(j.find("two")->isWholeNumber());
    EXPECT_EQ(j.find("fraction")->number(), double(0.1f));
    EXPECT_EQ(j.find("list")->size(), 5u);
    // Written again, every value reads back the same; a fraction stays a fraction.
    std::string again = j.dump();
    EXPECT_NE(again.find(R"("two":2.0,)"), std::string::npos) << again;
    EXPECT_NE(again.find(R"("whole":-12,)"), std::string::npos) << again;
    EXPECT_EQ(Json::parse(again).dump(), again);
    EXPECT_EQ(Json::object({{"a", Json::array({1, 2.5f, "x", nullptr})}, {"nan", std::nan("")}}).dump(),
              R"({"a":[1,2.5,"x",null],"nan":null})");
}

TEST(Json, KeepsTheLineOfEachValueAndTheLastOfAKeyWrittenTwice) {
    Json j = Json::parse("{\n  \"a\": 1,\n  \"b\": [\n    2,\n    3\n  ],\n  \"a\": 4\n}");
    EXPECT_EQ(j.line(), 1);
    EXPECT_EQ(j.find("b")->line(), 3);
    EXPECT_EQ(j.find("b")->items()[1].line(), 5);
    EXPECT_EQ(j.find("a")->number(), 4);
    EXPECT_EQ(j.find("a")->line(), 7);
    EXPECT_EQ(j.size(), 2u);
}

TEST(Json, RefusesWhatIsNotJsonNamingTheLine) {
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {"", 1},
        {"{\n\"a\": 1,\n}", 3},
        {"[1,\n 2\n 3]", 3},
        {"{\"a\" 1}", 1},
        {"[01]", 1},
        {"[1.]", 1},
        {"[-]", 1},
        {"[1e999]", 1},
        {"[tru]", 1},
        {"\n\n[\"open", 3},
        {"[\"a\nb\"]", 1},
        {"[\"\\x\"]", 1},
        {"[\"\\ud800\"]", 1},
        {"[\"\\udc00\"]", 1},
        {"[\"\xC0\xAF\"]", 1},
        {"[\"\xED\xA0\x80\"]", 1},
        {"[\"\xE2\x82\"]", 1},
        {"{} {}", 1},
        {std::string(100000, '['), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        try {
            Json::parse(c.text);
            ADD_FAILURE() << "read as JSON";
        } catch (const JsonSyntaxError& e) {
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("syntax error", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace pd

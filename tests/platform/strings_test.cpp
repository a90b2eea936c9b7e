// The strings files: each language has every word of the English one, every word the assets
// show is in the English one, and the player's wishes pick a language the game speaks.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "platform/core/file.h"
#include "platform/resources/asset_node.h"
#include "platform/resources/json.h"
#include "platform/text/strings.h"

namespace pd::testing {
namespace {

const std::string kAssets = POPDOME_SOURCE_ASSETS;

// Reads the file afresh on each call; the code is the file's base name, so "de" reads
// strings/de.json under the assets.
std::map<std::string, std::string> stringsOf(const std::string& code) {
    return readStringsFile(kAssets + "/strings/" + code + ".json");
}

// Label texts and face captions anywhere in a JSON asset.
void collectTexts(const Json& j, std::set<std::string>& out) {
    // A node without a type falls back to "" and matches nothing; the set keeps a text shown in
    // several places only once.
    if (j.stringOr("type", "") == "TextLabel" && j.contains("text")) out.insert(j.stringOr("text", ""));
    if (j.stringOr("kind", "") == "material" && j.contains("caption")) out.insert(j.stringOr("caption", ""));
    if (j.contains("link") && j.contains("caption")) out.insert(j.stringOr("caption", ""));  // a house ad
    // Both loops are needed, as a nested node can sit in an array or under a key.
    for (const Json& v : j.items()) collectTexts(v, out);
    for (const auto& [key, v] : j.members()) collectTexts(v, out);
}

bool hasLetter(const std::string& s) {
    // The bytes are taken as unsigned because std::isalpha is undefined for negative values, which
    // UTF-8 bytes can be in a plain char.
    for (unsigned char c : s)
        if (std::isalpha(c)) return true;
    return false;
}

TEST(StringsTest, EveryLanguageHasEveryEnglishWordAndNoOther) {
    auto english = stringsOf(kEnglish);
    ASSERT_FALSE(english.empty());
    for (const std::string& code : supportedLanguages()) {
        SCOPED_TRACE(code);
        auto strings = stringsOf(code);
        for (const auto& [key, text] : english) {
            // Has to stop the test here: strings[key] below would quietly insert an empty text for
            // a missing key.
            ASSERT_TRUE(strings.count(key)) << "missing: " << key;
            EXPECT_FALSE(strings[key].empty()) << key;
        }
        // With the loop above, this makes the two sets of keys equal.
        for (const auto& [key, text] : strings) EXPECT_TRUE(english.count(key)) << "not an English word: " << key;
    }
}

TEST(StringsTest, EveryWordTheAssetsShowIsAnEnglishWord) {
    std::set<std::string> texts;
    // The iterator does not descend, so only .json files directly in these folders are read.
    for (const char* folder : {"/scene", "/resources", "/ads"})
        for (const auto& f : std::filesystem::directory_iterator(kAssets + folder))
            if (f.path().extension() == ".json") collectTexts(Json::parse(readFile(f.path()).value()), texts);
    auto english = stringsOf(kEnglish);
    // The version label is written by the game ("ver " and the version); "II" is the pause sign.
    const std::set<std::string> notWords = {"ver", "II"};
    for (const std::string& t : texts) {
        // A text without letters, such as "0:15", needs no entry, since a lookup gives back an
        // unknown key unchanged.
        if (hasLetter(t) && !notWords.count(t)) {
            EXPECT_TRUE(english.count(t)) << "not in en.json: " << t;
        }
    }
}

TEST(StringsTest, TheWishesPickALanguageTheGameSpeaks) {
    struct Case {
        std::vector<std::string> wishes;
        const char* picked;
    } cases[] = {
        {{}, "en"},
        {{"de_DE.UTF-8"}, "de"},
        {{"ru-RU"}, "ru"},
        {{"pt_PT"}, "pt-BR"},
        {{"pt-br"}, "pt-BR"},
        {{"fr-FR", "es-MX", "de"}, "es"},
        {{"zh-CN"}, "en"},
        {{"EN_gb@euro"}, "en"},
    };
    // Wishes are tried in order: "fr-FR" finds nothing, "es-MX" gives "es", and "de" is not
    // reached. Region, encoding and case do not hinder a match, and with no match at all the
    // result is "en".
    for (const Case& c : cases) EXPECT_EQ(pickLanguage(c.wishes), c.picked) << ::testing::PrintToString(c.wishes);
}

TEST(StringsTest, ABrokenStringsFileNamesItsLineAndAWordNotInItStandsAsItIs) {
    auto dir = std::filesystem::temp_directory_path() / ("popdome-strings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "strings");
    // The unnamed stream closes at the end of the statement, so the file is complete before load()
    // reads it. The number stands on its third line, which the error must name.
    std::ofstream(dir / "strings" / "de.json") << "{\n  \"START\": \"START\",\n  \"BACK\": 3\n}\n";
    Strings s;
    try {
        s.load(dir.string(), "de");
        ADD_FAILURE() << "a number was taken for a text";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.line, 3) << e.what();
    }
    // Opening the stream again truncates the broken file, and the same Strings object must load
    // properly after its failed try.
    std::ofstream(dir / "strings" / "de.json") << "{ \"BACK\": \"ZURÜCK\" }";
    s.load(dir.string(), "de");
    EXPECT_EQ(s("BACK"), "ZURÜCK");
    EXPECT_EQ(s("0:15"), "0:15");
    // Placeholders count from one and may come in any order or repeat: {2} gives "b", and {1}
    // gives "a" twice.
    EXPECT_EQ(s.fill("{2}: {1}, {1}", {"a", "b"}), "b: a, a");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pd::testing

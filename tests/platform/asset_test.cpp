/*
 * Feeds small JSON texts to Resources and checks the messages of the errors they raise, then that
 * a lookup minds the kind as well as the name.
 */
#include <gtest/gtest.h>

#include "platform/resources/asset_node.h"
#include "platform/resources/resources.h"

namespace pd {
namespace {

// Parsing and loading share the try, so either may raise the error. A text that loads gives an
// empty string.
std::string errorOf(const std::string& text) {
    try {
        Resources r;
        r.loadDocument(AssetDocument::parse("assets/resources/broken.json", text));
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(Assets, BrokenFilesNameFileLineAndField) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\n  \"Materials/a\": {\n    \"kind\": \"material\",\n    \"color\": [1, 0]\n  }\n}",
         "assets/resources/broken.json:4: field 'Materials~1a/color': expected [r, g, b] or [r, g, b, a]"},
        {"{\n  \"Materials/a\": {\n    \"kind\": \"material\",\n    \"paint\": [[1, 0, 0],\n      [1, 0]]\n  }\n}",
         "assets/resources/broken.json:5: field 'Materials~1a/paint/1': expected [r, g, b] or [r, g, b, a]"},
        {"{\n  \"m\": {\n    \"kind\": \"teapot\"\n  }\n}",
         "assets/resources/broken.json:3: field 'm/kind': unknown resource kind 'teapot'"},
        {"{\n  \"m\": {\n    \"shape\": \"box\"\n  }\n}", "assets/resources/broken.json:2: field 'm/kind': is missing"},
        {"{\n  \"m\": {\n    \"kind\": \"mesh\",\n    \"shape\": 3\n  }\n}",
         "assets/resources/broken.json:4: field 'm/shape': expected a string"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.message);
}

TEST(Assets, SyntaxErrorNamesTheLine) {
    std::string e = errorOf("{\n  \"a\": {\n    \"kind\": \"material\",\n  }\n}");
    EXPECT_EQ(e.rfind("assets/resources/broken.json:4: field '(syntax)'", 0), 0u) << e;
}

TEST(Assets, WrongKindReadsAsMissing) {
    Resources r;
    r.loadDocument(AssetDocument::parse("x.json", R"({"Materials/water": {"kind": "material"},
        "auto_export/kupol_3": {"kind": "mesh", "shape": "domeShell", "radius": 40}})"));
    EXPECT_NE(r.material("Materials/water"), nullptr);
    EXPECT_EQ(r.mesh("Materials/water"), nullptr);
    EXPECT_EQ(r.material("auto_export/kupol_3"), nullptr);
    EXPECT_EQ(r.templ("nothing"), nullptr);
}

}  // namespace
}  // namespace pd

// The headless measure of a text (what the layout and the runner's `texts` go by) against the
// font the renderer draws with.
#include <gtest/gtest.h>

#include "platform/engine/screen_geometry.h"
#include "gl/font.h"

namespace pd::testing {
namespace {

TEST(TextMeasure, TheHeadlessWidthsAreTheFontsOwn) {
    render::Font font;
    std::string error;
    ASSERT_TRUE(font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) << error;
    for (const char* text : {"POP DOME", "TAP TO CONTINUE", "2ND BEST BELOW 25", "ver 1.0.0", "0:15",
                             "EACH TAP PUSHES THE FLY\nTHE WAY ITS HEAD POINTS;", "Directional Light.enabled = True"})
        EXPECT_NEAR(textWidthInCaps(text), font.width(text), 0.03f * font.width(text)) << text;
}

}  // namespace
}  // namespace pd::testing

// The distance fields of the glyphs the renderer bakes, value for value against stb_truetype's own
// (the one the fast version must never drift from), on the letters, digits and signs of every
// language the game speaks, at the renderer's size and at a small and a large one.
#include <gtest/gtest.h>

#include <stb_truetype.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gl/font.h"
#include "gl/glyph_field.h"
#include "platform/core/file.h"

namespace pd::testing {
namespace {

TEST(GlyphField, MatchesStbTrueTypeValueForValue) {
    std::optional<std::string> file = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_TRUE(file);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file->data());
    stbtt_fontinfo font;
    ASSERT_TRUE(stbtt_InitFont(&font, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)));
    struct Range {
        uint32_t first, last;
    };
    // Basic Latin, Latin-1, Latin Extended-A, Cyrillic, typographic signs, the replacement sign.
    const std::vector<Range> ranges = {{0x20, 0x7E}, {0xA0, 0x17F}, {0x400, 0x45F}, {0x2010, 0x2026}, {0xFFFD, 0xFFFD}};
    constexpr int kPadding = render::Font::kPadding;
    constexpr auto kEdge = uint8_t(render::Font::kEdge);
    constexpr float kPerPixel = render::Font::kDistancePerPixel;
    for (float emPixels : {48.0f, 13.0f, 120.0f}) {
        float scale = stbtt_ScaleForMappingEmToPixels(&font, emPixels);
        for (const Range& range : ranges) {
            // Away from the renderer's size, a few glyphs each are enough.
            uint32_t step = emPixels == 48.0f ? 1 : 7;
            for (uint32_t cp = range.first; cp <= range.last; cp += step) {
                int glyph = stbtt_FindGlyphIndex(&font, int(cp));
                int w = 0, h = 0, left = 0, top = 0;
                std::unique_ptr<unsigned char, void (*)(unsigned char*)> want(
                    stbtt_GetGlyphSDF(&font, scale, glyph, kPadding, kEdge, kPerPixel, &w, &h, &left, &top),
                    [](unsigned char* field) { stbtt_FreeSDF(field, nullptr); });
                render::GlyphField got = render::glyphField(font, scale, glyph, kPadding, kEdge, kPerPixel);
                SCOPED_TRACE("U+" + std::to_string(cp) + " at " + std::to_string(emPixels) + " px a em");
                if (!want) {
                    EXPECT_TRUE(got.values.empty());
                    continue;
                }
                ASSERT_EQ(got.width, w);
                ASSERT_EQ(got.height, h);
                EXPECT_EQ(got.left, left);
                EXPECT_EQ(got.top, top);
                int differing = 0;
                for (size_t i = 0; i < got.values.size(); ++i) differing += got.values[i] != want.get()[i];
                EXPECT_EQ(differing, 0);
            }
        }
    }
}

}  // namespace
}  // namespace pd::testing

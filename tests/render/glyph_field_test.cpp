// The distance fields of the glyphs the renderer bakes, value for value against stb_truetype's own
// (the one the fast version must never drift from), on the letters, digits and signs of every
// language the game speaks, at the renderer's size and at a small and a large one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <map>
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

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::map<uint32_t, render::GlyphField> fieldsOf(const std::string& text) {
    std::optional<std::string> file = readFile(kFontPath);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file->data());
    stbtt_fontinfo font;
    stbtt_InitFont(&font, bytes, stbtt_GetFontOffsetForIndex(bytes, 0));
    float scale = stbtt_ScaleForMappingEmToPixels(&font, render::Font::kEmPixels);
    std::map<uint32_t, render::GlyphField> fields;
    for (uint32_t cp : render::codepoints(text))
        fields[cp] = render::glyphField(font, scale, stbtt_FindGlyphIndex(&font, int(cp)), render::Font::kPadding,
                                        render::Font::kEdge, render::Font::kDistancePerPixel);
    return fields;
}

void expectSame(const render::GlyphField& got, const render::GlyphField& want) {
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.values, want.values);
}

TEST(GlyphField, PackedFieldsUnpackValueForValue) {
    // Capitals, small letters, a digit, a sign, a blank and Cyrillic: every kind of outline.
    std::map<uint32_t, render::GlyphField> fields = fieldsOf("POP Dome 1.0 \u0416\u044f");
    std::string packed = render::packGlyphFields(fields);
    std::map<uint32_t, render::GlyphField> back = render::unpackGlyphFields(packed);
    ASSERT_EQ(back.size(), fields.size());
    for (const auto& [cp, field] : fields) {
        SCOPED_TRACE("U+" + std::to_string(cp));
        ASSERT_TRUE(back.count(cp));
        expectSame(back[cp], field);
    }
    // Cut short, the bytes give the entries before the cut and nothing broken.
    std::map<uint32_t, render::GlyphField> cut =
        render::unpackGlyphFields(std::string_view(packed).substr(0, packed.size() - 1));
    EXPECT_EQ(cut.size(), fields.size() - 1);
    for (const auto& [cp, field] : cut) expectSame(field, fields[cp]);
}

TEST(GlyphField, AFontTakesTheFieldsBakedForItAndMakesTheRest) {
    // The field baked for "A" is B's, so that its use shows in A's box.
    std::map<uint32_t, render::GlyphField> b = fieldsOf("B");
    std::map<uint32_t, render::GlyphField> baked = {{'A', b['B']}};
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("popdome-baked-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string font = (dir / "font.ttf").string();
    std::filesystem::copy_file(kFontPath, font, std::filesystem::copy_options::overwrite_existing);
    std::ofstream(render::Font::bakedFieldsPath(font), std::ios::binary) << render::packGlyphFields(baked);
    render::Font withBaked, plain;
    std::string error;
    ASSERT_TRUE(withBaked.load(font, error)) << error;
    ASSERT_TRUE(plain.load(kFontPath, error)) << error;
    // A quad's size and height on the line, and its size in the atlas: what the field decides.
    auto box = [](const render::GlyphQuad& q) {
        return std::vector<float>{q.x1 - q.x0, q.y0, q.y1, q.u1 - q.u0, q.v0 - q.v1};
    };
    std::vector<render::GlyphQuad> bakedAc = withBaked.layout("AC", -1), plainB = plain.layout("B", -1),
                                   plainAc = plain.layout("AC", -1);
    ASSERT_EQ(bakedAc.size(), 2u);
    EXPECT_EQ(box(bakedAc[0]), box(plainB[0]));
    EXPECT_NE(box(bakedAc[0]), box(plainAc[0]));
    EXPECT_EQ(box(bakedAc[1]), box(plainAc[1]));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pd::testing

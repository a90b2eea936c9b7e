#pragma once
// Text for labels and button captions: glyphs of a TrueType font rendered on demand as signed
// distance fields into one atlas, so text stays sharp at any size in the world.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gl/glyph_field.h"

namespace pd::render {

// One glyph's rectangle in text space (cap height 1, x along the line, y up) and in the atlas.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class Font {
public:
    // Reads the font file, and the fields made ahead of time for it (bakedFieldsPath) if there
    // are any; false with a reason when the font is missing or not a font.
    bool load(const std::string& path, std::string& error);

    // Lays out UTF-8 text in lines ('\n'); align -1 starts each line at x = 0, 0 centres it,
    // 1 ends it there. The block is centred vertically on the middle of the capitals.
    std::vector<GlyphQuad> layout(const std::string& text, int align);
    // Width of the widest line in text space.
    float width(const std::string& text);
    // Distance between the baselines of two lines in text space.
    float lineAdvance() const { return lineAdvance_; }

    // Binds the atlas texture, uploading the glyphs made since the last call.
    void bindAtlas();
    ~Font();

    // The field the font makes for a codepoint's glyph, whether or not one was made ahead of
    // time; none for a codepoint the font lacks.
    std::optional<GlyphField> fieldOf(uint32_t codepoint) const;
    // Where the fields made ahead of time for the font at `fontPath` are kept.
    static std::string bakedFieldsPath(const std::string& fontPath) { return fontPath + ".fields"; }

    static constexpr int kAtlasSize = 1024;
    // Glyph fields are made at this many pixels per em, whatever the size on screen.
    static constexpr float kEmPixels = 48;
    // Distance field values: the outline of a glyph is at kEdge / 255.
    static constexpr int kEdge = 128;
    static constexpr int kPadding = 6;
    static constexpr float kDistancePerPixel = 20;

private:
    struct Glyph {
        float advance = 0;        // text space
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // text space; empty box for blanks
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    const Glyph& glyph(uint32_t codepoint);
    GlyphField makeField(int glyphIndex) const;
    bool place(int w, int h, int& x, int& y);
    float kerning(uint32_t a, uint32_t b) const;
    std::vector<std::vector<uint32_t>> lines(const std::string& text) const;
    float lineWidth(const std::vector<uint32_t>& line);

    std::vector<unsigned char> file_;
    std::vector<unsigned char> info_;  // stbtt_fontinfo, kept opaque here
    float pixelScale_ = 0;   // font units to atlas pixels
    float textScale_ = 0;    // font units to text space
    float lineAdvance_ = 0;  // text space
    std::map<uint32_t, Glyph> glyphs_;
    std::map<uint32_t, GlyphField> baked_;  // taken out as each glyph is made
    // A glyph's field with a blank pixel around it, for the atlas; only such places are ever read.
    struct Upload {
        int x, y, w, h;
        std::vector<uint8_t> values;
    };
    std::vector<Upload> uploads_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    unsigned texture_ = 0;
};

}  // namespace pd::render

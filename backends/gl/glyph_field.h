#pragma once
// A glyph's signed distance field with the values stb_truetype's stbtt_GetGlyphSDF gives, made in
// a fraction of its time: a pixel measures only the outline pieces near enough to change its value,
// and each row finds once which pieces its inside/outside ray can cross.
#include <cstdint>
#include <vector>

struct stbtt_fontinfo;

namespace pd::render {

struct GlyphField {
    int width = 0, height = 0;
    int left = 0, top = 0;        // the first pixel's offset from the glyph's origin, y down
    std::vector<uint8_t> values;  // rows from the top; none for a glyph without an outline
};

// `scale` maps font units to pixels; the outline sits at `edge` and a pixel's step away from it
// changes the value by `perPixel` (up inside), clamped to 0..255; `padding` pixels on each side.
GlyphField glyphField(const stbtt_fontinfo& font, float scale, int glyph, int padding, uint8_t edge, float perPixel);

}  // namespace pd::render

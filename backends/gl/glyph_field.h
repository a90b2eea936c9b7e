#pragma once
// A glyph's signed distance field with the values stb_truetype's stbtt_GetGlyphSDF gives, made in
// a fraction of its time: a pixel measures only the outline pieces near enough to change its value,
// and each row finds once which pieces its inside/outside ray can cross.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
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

// Decodes UTF-8; a broken sequence reads as U+FFFD.
std::vector<uint32_t> codepoints(std::string_view utf8);

// Fields by codepoint as bytes, for fields made ahead of time (each value kept as its miss from a
// guess by its neighbours, which gzip packs well), and back; unpacking stops at a broken entry.
std::string packGlyphFields(const std::map<uint32_t, GlyphField>& fields);
std::map<uint32_t, GlyphField> unpackGlyphFields(std::string_view bytes);

}  // namespace pd::render

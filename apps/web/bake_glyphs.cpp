// Makes the label glyph fields of the given texts ahead of time, as the page's font would make
// them, so the first picture need not: bake_glyphs FONT OUT TEXT...  Built by the same emscripten
// as the page and run under node, it gives the page's own values.
#include <stb_truetype.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "gl/font.h"
#include "gl/glyph_field.h"
#include "platform/core/file.h"

int main(int argc, char** argv) {
    using pd::render::Font;
    if (argc < 3) {
        std::fprintf(stderr, "usage: bake_glyphs FONT OUT TEXT...\n");
        return 2;
    }
    std::optional<std::string> file = pd::readFile(argv[1]);
    const auto* bytes = file ? reinterpret_cast<const unsigned char*>(file->data()) : nullptr;
    stbtt_fontinfo info;
    if (!bytes || !stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        std::fprintf(stderr, "bake_glyphs: %s is not a font\n", argv[1]);
        return 1;
    }
    float scale = stbtt_ScaleForMappingEmToPixels(&info, Font::kEmPixels);
    std::map<uint32_t, pd::render::GlyphField> fields;
    for (int i = 3; i < argc; ++i)
        for (uint32_t cp : pd::render::codepoints(argv[i])) {
            int glyph = stbtt_FindGlyphIndex(&info, int(cp));
            if (glyph != 0 && !fields.count(cp))
                fields[cp] =
                    pd::render::glyphField(info, scale, glyph, Font::kPadding, Font::kEdge, Font::kDistancePerPixel);
        }
    std::ofstream out(argv[2], std::ios::binary);
    out << pd::render::packGlyphFields(fields);
    return out.good() ? 0 : 1;
}

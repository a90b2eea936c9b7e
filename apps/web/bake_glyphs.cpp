// Makes the label glyph fields of the given texts ahead of time, as the page's font would make
// them, so the first picture need not: bake_glyphs FONT OUT TEXT...  Built by the same emscripten
// as the page and run under node, it gives the page's own values.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "gl/font.h"
#include "gl/glyph_field.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bake_glyphs FONT OUT TEXT...\n");
        return 2;
    }
    pd::render::Font font;
    std::string error;
    if (!font.load(argv[1], error)) {
        std::fprintf(stderr, "bake_glyphs: %s\n", error.c_str());
        return 1;
    }
    std::map<uint32_t, pd::render::GlyphField> fields;
    for (int i = 3; i < argc; ++i)
        for (uint32_t cp : pd::render::codepoints(argv[i]))
            if (!fields.count(cp))
                if (std::optional<pd::render::GlyphField> field = font.fieldOf(cp)) fields[cp] = std::move(*field);
    std::ofstream out(argv[2], std::ios::binary);
    out << pd::render::packGlyphFields(fields);
    return out.good() ? 0 : 1;
}

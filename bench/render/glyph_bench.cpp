// Baking the distance fields of the capitals and digits the begin screen shows, at the size the
// renderer bakes them: stb_truetype's own against the renderer's, which gives the same values.
#include <benchmark/benchmark.h>
#include <stb_truetype.h>

#include <optional>
#include <string>

#include "gl/font.h"
#include "gl/glyph_field.h"
#include "platform/core/file.h"

namespace {

constexpr const char* kGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr float kEmPixels = 48;

// info points into the buffer of bytes, so bytes must stay unchanged and the struct must stay
// where it is after load(): a copy's info would still refer to the first object's data.
struct LoadedFont {
    std::string bytes;
    stbtt_fontinfo info{};
    float scale = 0;
    bool load() {
        std::optional<std::string> file = pd::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!file) return false;
        bytes = *file;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        if (!stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) return false;
        // Maps the em, not the ascent, to 48 pixels: an em of 2048 font units gives a scale of
        // about 0.0234.
        scale = stbtt_ScaleForMappingEmToPixels(&info, kEmPixels);
        return true;
    }
};

// Runs one baker over all 36 glyphs in each iteration, so a reported time is for the set, not for
// a glyph. The glyph lookup is timed too, equally for both bakers.
template <typename Bake>
void bakeAll(benchmark::State& state, Bake bake) {
    LoadedFont font;
    if (!font.load()) return state.SkipWithError("no DejaVu Sans");
    for (auto _ : state)
        for (const char* c = kGlyphs; *c; ++c) bake(font, stbtt_FindGlyphIndex(&font.info, *c));
    state.counters["glyphs"] = benchmark::Counter(double(std::char_traits<char>::length(kGlyphs)));
}

using pd::render::Font;

void BM_GlyphFieldsStb(benchmark::State& state) {
    bakeAll(state, [](LoadedFont& f, int glyph) {
        int w, h, x, y;
        unsigned char* field = stbtt_GetGlyphSDF(&f.info, f.scale, glyph, Font::kPadding, Font::kEdge,
                                                 Font::kDistancePerPixel, &w, &h, &x, &y);
        benchmark::DoNotOptimize(field);
        // stb allocates the field and leaves it to the caller, so it is freed for each glyph,
        // within the timed loop.
        stbtt_FreeSDF(field, nullptr);
    });
}

void BM_GlyphFields(benchmark::State& state) {
    bakeAll(state, [](LoadedFont& f, int glyph) {
        benchmark::DoNotOptimize(
            pd::render::glyphField(f.info, f.scale, glyph, Font::kPadding, Font::kEdge, Font::kDistancePerPixel));
    });
}

}  // namespace

BENCHMARK(BM_GlyphFieldsStb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphFields)->Unit(benchmark::kMillisecond);

/*
 * Measures and lays out text in units of the capital height, making each glyph's distance field
 * the first time it is needed. `load` must succeed before text is measured. Both `width` and
 * `layout` go through `glyph`, which caches the glyph, gives it a place in the atlas and queues
 * its pixels without touching GL. `bindAtlas` sends that queue to the texture, so it has to run
 * after the layout and before the draw that uses it.
 */
#include "gl/font.h"

#include <algorithm>

#include <stb_truetype.h>

#include "gl/gl.h"
#include "gl/glyph_field.h"
#include "platform/core/file.h"

namespace pd::render {

namespace {

// Valid only once `load` has sized the buffer to hold the struct.
stbtt_fontinfo& infoOf(std::vector<unsigned char>& bytes) { return *reinterpret_cast<stbtt_fontinfo*>(bytes.data()); }
const stbtt_fontinfo& infoOf(const std::vector<unsigned char>& bytes) {
    return *reinterpret_cast<const stbtt_fontinfo*>(bytes.data());
}

}  // namespace

bool Font::load(const std::string& path, std::string& error) {
    std::optional<std::string> bytes = readFile(path);
    if (!bytes) {
        error = "cannot read the font " + path;
        return false;
    }
    // stb_truetype keeps a pointer into these bytes rather than a copy, so `file_` must stay
    // unchanged for as long as `info_` is used.
    file_.assign(bytes->begin(), bytes->end());
    info_.assign(sizeof(stbtt_fontinfo), 0);
    stbtt_fontinfo& info = infoOf(info_);
    if (!stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
        error = path + " is not a TrueType font";
        return false;
    }
    int x0, y0, x1, capTop;
    if (!stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &capTop) || capTop <= 0) {
        error = path + " has no capital H to size text by";
        return false;
    }
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    pixelScale_ = stbtt_ScaleForMappingEmToPixels(&info, kEmPixels);
    textScale_ = 1.0f / float(capTop);
    // The descent is negative below the baseline, so subtracting it adds: ascent 1900, descent
    // -500, gap 0 and capitals 1400 high give 2400 / 1400, about 1.71.
    lineAdvance_ = float(ascent - descent + gap) * textScale_;
    // A missing file of baked fields is no error; the glyphs are then made on demand.
    if (std::optional<std::string> baked = readFile(bakedFieldsPath(path))) baked_ = unpackGlyphFields(*baked);
    return true;
}

Font::~Font() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Fills the atlas in shelves from left to right, each as high as its tallest glyph. After a 40 by
// 50 glyph at (1, 1) the next goes to x = 42, and the next shelf starts at y = 52. Returns false
// when no height is left.
bool Font::place(int w, int h, int& x, int& y) {
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

const Font::Glyph& Font::glyph(uint32_t cp) {
    auto found = glyphs_.find(cp);
    if (found != glyphs_.end()) return found->second;
    stbtt_fontinfo& info = infoOf(info_);
    int index = stbtt_FindGlyphIndex(&info, int(cp));
    // The test for '?' ends the recursion in a font that lacks it too. Other missing characters
    // copy its entry and share its place in the atlas.
    if (cp != '?' && index == 0) return glyphs_[cp] = glyph('?');
    Glyph g;
    int advance, bearing;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advance = float(advance) * textScale_;
    // Taking the node out frees the baked copy after use; the cache above means it is not needed
    // again.
    auto bakedField = baked_.extract(cp);
    GlyphField field = bakedField ? std::move(bakedField.mapped()) : makeField(index);
    int w = field.width, h = field.height;
    int ax = 0, ay = 0;
    // A blank, or a glyph the full atlas has no room for, keeps an empty box but still advances
    // the line.
    if (!field.values.empty() && place(w, h, ax, ay)) {
        // The places leave a pixel between glyphs, which the border fills.
        Upload& up = uploads_.emplace_back(Upload{ax - 1, ay - 1, w + 2, h + 2, {}});
        // The zero border keeps linear filtering from picking up undefined texels or a neighbour
        // at the edges. With w = 3 a row is 5 wide, so the first field value lands at index 6.
        up.values.assign(size_t(up.w) * size_t(up.h), 0);
        for (int row = 0; row < h; ++row)
            std::copy_n(&field.values[size_t(row) * size_t(w)], w, &up.values[size_t(row + 1) * size_t(up.w) + 1]);
        float toText = textScale_ / pixelScale_;
        // Bitmap rows run downward from `top` below the baseline; text space runs up.
        g.x0 = float(field.left) * toText;
        g.x1 = float(field.left + w) * toText;
        // A field with top -35 and height 40 reaches from 35 above the baseline to 5 below it,
        // before scaling.
        g.y1 = float(-field.top) * toText;
        g.y0 = float(-field.top - h) * toText;
        g.u0 = float(ax) / kAtlasSize;
        g.u1 = float(ax + w) / kAtlasSize;
        g.v1 = float(ay) / kAtlasSize;
        g.v0 = float(ay + h) / kAtlasSize;
    }
    return glyphs_[cp] = g;
}

GlyphField Font::makeField(int glyphIndex) const {
    return glyphField(infoOf(info_), pixelScale_, glyphIndex, kPadding, kEdge, kDistancePerPixel);
}

std::optional<GlyphField> Font::fieldOf(uint32_t cp) const {
    int index = stbtt_FindGlyphIndex(&infoOf(info_), int(cp));
    if (index == 0) return std::nullopt;
    return makeField(index);
}

float Font::kerning(uint32_t a, uint32_t b) const {
    return float(stbtt_GetCodepointKernAdvance(&infoOf(info_), int(a), int(b))) * textScale_;
}

std::vector<std::vector<uint32_t>> Font::lines(const std::string& text) const {
    // There is at least one line even for empty text, which `layout` needs when it subtracts one
    // from the count.
    std::vector<std::vector<uint32_t>> out(1);
    for (uint32_t cp : codepoints(text)) {
        if (cp == '\n') out.emplace_back();
        else if (cp != '\r') out.back().push_back(cp);
    }
    return out;
}

// Adds up the same advances and kerning as `layout` does, so centred and right-aligned lines end
// where they should.
float Font::lineWidth(const std::vector<uint32_t>& line) {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        w += glyph(line[i]).advance;
        if (i + 1 < line.size()) w += kerning(line[i], line[i + 1]);
    }
    return w;
}

float Font::width(const std::string& text) {
    float w = 0;
    for (auto& line : lines(text)) w = std::max(w, lineWidth(line));
    return w;
}

std::vector<GlyphQuad> Font::layout(const std::string& text, int align) {
    std::vector<GlyphQuad> quads;
    if (info_.empty()) return quads;
    auto all = lines(text);
    // One line has its baseline at -0.5, so capitals span -0.5 to 0.5. Two lines with an advance
    // of 1.7 get 0.35 and -1.35, and the block spans -1.35 to 1.35.
    float firstBaseline = float(all.size() - 1) * 0.5f * lineAdvance_ - 0.5f;
    for (size_t n = 0; n < all.size(); ++n) {
        const auto& line = all[n];
        float x = align < 0 ? 0 : align == 0 ? -lineWidth(line) * 0.5f : -lineWidth(line);
        float base = firstBaseline - float(n) * lineAdvance_;
        for (size_t i = 0; i < line.size(); ++i) {
            // The reference holds while later glyphs are added, as inserting into a std::map moves
            // no entries.
            const Glyph& g = glyph(line[i]);
            if (g.x1 > g.x0)
                quads.push_back({x + g.x0, base + g.y0, x + g.x1, base + g.y1, g.u0, g.v0, g.u1, g.v1});
            x += g.advance;
            if (i + 1 < line.size()) x += kerning(line[i], line[i + 1]);
        }
    }
    return quads;
}

void Font::bindAtlas() {
    // The texture is created at first use, so loading and measuring need no GL context.
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (uploads_.empty()) return;
    // Rows are tightly packed bytes of any width; the default alignment of 4 would skip bytes
    // between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const Upload& up : uploads_)
        glTexSubImage2D(GL_TEXTURE_2D, 0, up.x, up.y, up.w, up.h, GL_RED, GL_UNSIGNED_BYTE, up.values.data());
    uploads_.clear();
}

}  // namespace pd::render

/*
 * Turns the ads of one frame into screen-pixel rectangles and caption glyphs, then draws them in
 * one go. The layout methods only fill `rects_` and `text_`; `flush` then uploads both in one
 * vertex buffer, rectangles first, and makes the draw calls. Depth testing is off while drawing,
 * so the order in which rectangles are pushed is the order in which they cover each other, and
 * text lies over all of them. Pixel coordinates start at the lower left with y up.
 */
#include "gl/ad_overlay.h"

#include <algorithm>

#include "platform/core/text_split.h"

namespace pd::render {

namespace {

constexpr Color kPanel{0.97f, 0.97f, 0.95f, 1}, kInk{0.1f, 0.1f, 0.14f, 1}, kBackdrop{0.03f, 0.05f, 0.09f, 0.93f};
constexpr Color kCloseFace{0.92f, 0.92f, 0.92f, 1}, kWhite{1, 1, 1, 1};

// Appends four corners, counter-clockwise from the lower left, in the ten-float layout that the
// renderer's own text quads use; the last float, the outline there, is 0 here.
void quad(std::vector<float>& out, float x0, float y0, float x1, float y1, Color c, float u0, float v0, float u1,
          float v1) {
    const float corners[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& k : corners) out.insert(out.end(), {k[0], k[1], 0, c.r, c.g, c.b, c.a, k[2], k[3], 0});
}

ScreenRect inset(const ScreenRect& r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

// The largest rectangle of the given aspect inside `box`, centred.
ScreenRect fitted(const ScreenRect& box, float aspect) {
    // Width is limited by whichever side runs out first: a 200 by 100 box with aspect 1 gives w =
    // min(200, 100) = 100 and h = 100, set 50 in from the left.
    float w = std::min(box.width, box.height * aspect), h = w / aspect;
    return {box.x + (box.width - w) * 0.5f, box.y + (box.height - h) * 0.5f, w, h};
}

}  // namespace

// Keeps references, so the shaders, font and textures must outlive the overlay. A GL context must
// be current here and in the destructor.
AdOverlay::AdOverlay(ShaderLibrary& shaders, Font& font, TextureCache& textures)
    : shaders_(shaders), font_(font), textures_(textures) {
    glGenBuffers(1, &vbo_);
    vao_ = makeTextVertexArray(vbo_);
}

AdOverlay::~AdOverlay() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
}

int AdOverlay::draw(const AdsOverlay& overlay, int width, int height) {
    rects_.clear();
    text_.clear();
    calls_ = 0;
    if (overlay.banner) banner(*overlay.banner);
    if (overlay.interstitial) interstitial(*overlay.interstitial);
    // With no ad to show, no GL state is touched and the count stays 0.
    if (!rects_.empty()) flush(width, height);
    return calls_;
}

void AdOverlay::banner(const AdsOverlay::Banner& b) {
    const ScreenRect& r = b.rect;
    float pad = std::max(3.0f, r.height * 0.08f);
    rects_.push_back({r, kPanel, 0, false});
    ScreenRect image{r.x + pad, r.y + pad, r.height - 2 * pad, r.height - 2 * pad};
    placePicture(b.creative, image);
    // Three pads come off the width: left of the picture, between picture and text, and right of
    // the text. A banner 100 high has pad 8 and a picture box 84 square, so its text starts 100
    // in.
    ScreenRect text{image.x + image.width + pad, r.y + pad, r.width - image.width - 3 * pad, r.height - 2 * pad};
    caption(b.creative.caption, text, r.height * 0.28f, kInk);
}

void AdOverlay::interstitial(const AdsOverlay::Interstitial& i) {
    rects_.push_back({i.screen, kBackdrop, 0, false});
    const ScreenRect& c = i.creativeRect;
    rects_.push_back({c, kPanel, 0, false});
    float pad = 0.05f * std::min(c.width, c.height);
    ScreenRect imageBox{c.x + pad, c.y + c.height * 0.3f, c.width - 2 * pad, c.height * 0.7f - pad};
    placePicture(i.creative, imageBox);
    // The caption takes the bottom 30% and the picture the rest. A 400 by 600 creative has pad 20:
    // the text box spans 20 to 170 and the picture box 180 to 580.
    ScreenRect textBox{c.x + pad, c.y + pad, c.width - 2 * pad, c.height * 0.3f - 1.5f * pad};
    caption(i.creative.caption, textBox, std::min(c.width, c.height) * 0.06f, kInk);
    rects_.push_back({i.closeButton, kCloseFace, 0, true});
    const ScreenRect& x = i.closeButton;
    // The cross starts larger than its box allows and relies on `caption` to shrink it: on a 100
    // pixel square button the height limit of 60 takes it from 55 to about 36.
    caption("\u00D7", inset(x, x.width * 0.2f), x.height * 0.55f, kInk);
}

void AdOverlay::placePicture(const AdsOverlay::Creative& c, const ScreenRect& box) {
    if (c.drawn) {
        GLuint tex = textures_.drawn(*c.drawn);
        const Picture& p = c.drawn->picture();
        rects_.push_back({fitted(box, float(p.width) / float(p.height)), kWhite, tex, false});
    } else {
        GLuint tex = textures_.get(c.image);
        rects_.push_back({fitted(box, textures_.aspect(c.image)), kWhite, tex, false});
    }
}

void AdOverlay::caption(const std::string& text, const ScreenRect& box, float cap, Color color) {
    std::vector<std::string> all = splitWords(text);
    std::string wrapped;
    // Shrink until the words, wrapped greedily, fit the box.
    for (; cap > 4; cap *= 0.9f) {
        std::vector<std::string> lines(1);
        for (const std::string& w : all) {
            std::string tryLine = lines.back().empty() ? w : lines.back() + " " + w;
            // A word too wide for the box still gets a line of its own; the width test below then
            // fails and forces a smaller size.
            if (!lines.back().empty() && font_.width(tryLine) * cap > box.width) lines.push_back(w);
            else lines.back() = tryLine;
        }
        float widest = 0;
        for (auto& l : lines) widest = std::max(widest, font_.width(l) * cap);
        // One cap height, an advance for each further line, and 0.6 of a cap as margin: two lines
        // at cap 20 with an advance of 1.5 need 50 + 12 = 62 pixels.
        float tall = cap * (1 + float(lines.size() - 1) * font_.lineAdvance()) + cap * 0.6f;
        wrapped.clear();
        for (size_t n = 0; n < lines.size(); ++n) wrapped += (n ? "\n" : "") + lines[n];
        if (widest <= box.width && tall <= box.height) break;
    }
    float cx = box.x + box.width * 0.5f, cy = box.y + box.height * 0.5f;
    // The layout is centred on the origin in units of cap height, so scaling by `cap` and adding
    // the box's centre places it.
    for (const GlyphQuad& g : font_.layout(wrapped, 0))
        quad(text_, cx + g.x0 * cap, cy + g.y0 * cap, cx + g.x1 * cap, cy + g.y1 * cap, color, g.u0, g.v0, g.u1, g.v1);
}

void AdOverlay::flush(int width, int height) {
    std::vector<float> data;
    for (const Rect& r : rects_) quad(data, r.at.x, r.at.y, r.at.x + r.at.width, r.at.y + r.at.height, r.color, 0, 0, 1, 1);
    // Every rectangle is one quad, so this is also the index of the first glyph quad: with 3
    // rectangles and 5 glyphs, text begins at index 18.
    size_t textFirst = rects_.size();
    data.insert(data.end(), text_.begin(), text_.end());
    size_t quads = data.size() / (4 * kTextVertexFloats);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    quadIndices_.reserve(vao_, quads);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    const Program& p = shaders_.get(ShaderKind::Overlay);
    glUseProgram(p.id);
    glUniform2f(p.screen, float(width), float(height));
    glUniform1i(p.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    for (size_t i = 0; i < rects_.size(); ++i) {
        glUniform1i(p.hasTexture, rects_[i].texture ? 1 : 0);
        glUniform1i(p.round, rects_[i].round ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, rects_[i].texture);
        // Rectangles go one per call because the texture and the roundness are uniforms that may
        // change between them.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, reinterpret_cast<void*>(i * 6 * sizeof(uint32_t)));
        ++calls_;
    }
    if (quads > textFirst) {
        const Program& t = shaders_.get(ShaderKind::Text);
        glUseProgram(t.id);
        Mat4 pixels;
        // Maps pixels to clip space: at width 800, x = 0 goes to -1, 400 to 0 and 800 to 1.
        pixels.at(0, 0) = 2.0f / float(width);
        pixels.at(1, 1) = 2.0f / float(height);
        pixels.at(0, 3) = pixels.at(1, 3) = -1;
        glUniformMatrix4fv(t.viewProj, 1, GL_FALSE, pixels.m.data());
        glUniform1i(t.texture, 0);
        // Must follow the layout of the captions, since it uploads the glyphs they have just made.
        font_.bindAtlas();
        glDrawElements(GL_TRIANGLES, GLsizei((quads - textFirst) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(textFirst * 6 * sizeof(uint32_t)));
        ++calls_;
    }
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace pd::render

/*
 * Draws into off-screen framebuffers and turns the result into a texture that can be laid over
 * later frames. Keeping a picture goes in order: startKeeping binds and clears the buffer, the
 * caller draws, and keep resolves the samples, reads the pixels back and builds triangles over the
 * tiles that show something. After that drawOver or drawOverWater can use the texture for as long
 * as holds answers true. These calls change the bound framebuffer, textures and blending state,
 * and mostly leave them changed.
 */
#include "gl/still_picture.h"

#include <algorithm>
#include <cstring>

namespace pd::render {

PictureBuffer::~PictureBuffer() { release(); }

// The glDelete calls ignore the name 0, so this works before the first bind and without
// multisampling. Zeroing textureFbo_ matters beyond tidiness: the resolve methods read 0 there as
// "drawn straight into the texture".
void PictureBuffer::release() {
    GLuint fbos[] = {drawFbo_, textureFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {colorMs_, depth_};
    glDeleteRenderbuffers(2, rbs);
    glDeleteTextures(1, &texture_);
    drawFbo_ = textureFbo_ = colorMs_ = depth_ = texture_ = 0;
}

void PictureBuffer::bind(int width, int height, int samples) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The clamped count is what gets compared and stored: asking for 8 where the driver allows 4
    // gives 4 each time, and does not rebuild the buffer on every call.
    samples = std::clamp(samples, 1, std::max(most, 1));
    if (width != width_ || height != height_ || samples != samples_) {
        release();
        width_ = width;
        height_ = height;
        samples_ = samples;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // This storage is immutable, so a new size needs a new texture, hence the release above.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth must have as many samples as the colour attachment, or the framebuffer is
        // incomplete; the plain texture counts as 0 samples, not 1.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (samples > 1) {
            glGenRenderbuffers(1, &colorMs_);
            glBindRenderbuffer(GL_RENDERBUFFER, colorMs_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorMs_);
            glGenFramebuffers(1, &textureFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, textureFbo_);
        }
        // Attaches to whichever framebuffer was bound last: textureFbo_ when multisampling,
        // otherwise drawFbo_ itself.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width, height);
}

void PictureBuffer::resolveInto(GLuint target) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Resolving samples needs equal rectangles on both sides, so nothing can be scaled here. The
    // target stays bound for drawing afterwards.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

GLuint PictureBuffer::resolveToTexture() {
    if (textureFbo_) resolveInto(textureFbo_);
    return texture_;
}

void PictureBuffer::bindForReading() { glBindFramebuffer(GL_READ_FRAMEBUFFER, textureFbo_ ? textureFbo_ : drawFbo_); }

namespace {

constexpr int kTile = 32;

// The tiles of the screen where a picture over transparent black shows anything, as runs along
// each row of tiles: rectangles in pixels, two triangles each.
std::vector<float> shownTiles(const Image& picture) {
    int w = picture.width, h = picture.height;
    // Rounded up so that a partial tile at the edge counts: 100 pixels make 4 columns, the last
    // one 4 pixels wide.
    int columns = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
    std::vector<char> shown(size_t(columns) * rows, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* line = picture.pixels.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            uint32_t rgba;
            std::memcpy(&rgba, line + size_t(x) * 4, 4);
            // Colour with zero alpha counts too, since premultiplied blending still adds it to
            // what lies behind.
            if (rgba) shown[size_t(y / kTile) * columns + x / kTile] = 1;
        }
    }
    std::vector<float> triangles;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns;) {
            if (!shown[size_t(r) * columns + c]) {
                ++c;
                continue;
            }
            int first = c;
            while (c < columns && shown[size_t(r) * columns + c]) ++c;
            // Clipped to the picture: at width 100, a run of tiles 2 and 3 has first = 2 and c =
            // 4, and spans 64 to 100 rather than 128.
            float x0 = float(first * kTile), x1 = float(std::min(c * kTile, w));
            float y0 = float(r * kTile), y1 = float(std::min((r + 1) * kTile, h));
            triangles.insert(triangles.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
        }
    return triangles;
}

}  // namespace

Image readPixels(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    img.pixels.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    return img;
}

KeptPicture::KeptPicture() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
}

KeptPicture::~KeptPicture() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

bool KeptPicture::holds(uint64_t signature, int width, int height) const {
    return held_ && signature == signature_ && width == width_ && height == height_;
}

void KeptPicture::startKeeping(int width, int height, int samples) {
    // Drawing is about to overwrite the old picture, so nothing is held until keep succeeds it.
    held_ = false;
    width_ = width;
    height_ = height;
    buffer_.bind(width, height, samples);
    glClearColor(0, 0, 0, 0);
    // glClear obeys the depth mask; with it off, old depths would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Read back once per picture kept, so that each frame lays it over the water only where it shows.
Image KeptPicture::keep(uint64_t signature) {
    // The resolve has to come before the read, which takes its pixels from the resolved texture's
    // framebuffer.
    texture_ = buffer_.resolveToTexture();
    buffer_.bindForReading();
    Image picture = readPixels(width_, height_);
    std::vector<float> triangles = shownTiles(picture);
    // Two floats a vertex: one run gives 12 floats, so 6 vertices. An empty picture gives 0, and
    // drawOver then returns early.
    vertices_ = GLsizei(triangles.size() / 2);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(float)), triangles.data(), GL_STATIC_DRAW);
    signature_ = signature;
    held_ = true;
    return picture;
}

PictureBuffer& KeptPicture::buffer() {
    // The caller may redraw or resize the buffer, and resizing deletes the texture that texture_
    // names.
    held_ = false;
    return buffer_;
}

void KeptPicture::drawOver(const Program& picture) {
    if (vertices_ == 0) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The kept colour is already multiplied by its alpha: 0.3 at alpha 0.5 over 0.8 gives 0.3 +
    // 0.8 * 0.5 = 0.7.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(picture.id);
    glUniform2f(picture.screen, float(width_), float(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, vertices_);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void KeptPicture::drawOverWater(const Program& keptOverWater, GLuint water) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(keptOverWater.id);
    glUniform2f(keptOverWater.screen, float(width_), float(height_));
    glUniform1i(keptOverWater.texture, 0);
    glUniform1i(keptOverWater.water, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, water);
    // Unit 0 is selected last, so it is the active one when this returns.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(0);
    // One triangle, without the tile vertices: the water must be drawn even where the kept picture
    // is empty.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace pd::render

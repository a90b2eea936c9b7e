#pragma once
// A picture the renderer draws into itself: to smooth edges with more samples than the screen's
// framebuffer has, and to keep a still screen's picture without its water, so that while nothing
// but the water moves only the water is drawn again and the kept picture is laid over it.
#include <cstdint>
#include <vector>

#include "gl/gl.h"
#include "gl/image.h"
#include "gl/shaders.h"

namespace pd::render {

class PictureBuffer {
public:
    // `filter` is how its texture is sampled between pixels: a picture stretched over a larger
    // screen wants GL_LINEAR.
    explicit PictureBuffer(GLint filter = GL_NEAREST) : filter_(filter) {}
    ~PictureBuffer();
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;

    // Colour and depth of this size and samples per pixel (one is none; made again when any
    // changes), bound for drawing.
    void bind(int width, int height, int samples);
    // The picture into the framebuffer `target`, of the same size.
    void resolveInto(GLuint target);
    // The picture as a texture of one sample per pixel.
    GLuint resolveToTexture();
    // Binds that texture's framebuffer for reading.
    void bindForReading();

private:
    void release();
    GLint filter_;
    int width_ = 0, height_ = 0, samples_ = 0;
    GLuint drawFbo_ = 0, colorMs_ = 0, depth_ = 0;
    GLuint textureFbo_ = 0, texture_ = 0;
};

// A still screen's picture, everything but its water, over transparent black (colours
// premultiplied, as the renderer blends them).
class KeptPicture {
public:
    KeptPicture();
    ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    // Whether the picture kept is that of the frame with this fingerprint and size.
    bool holds(uint64_t signature, int width, int height) const;
    // The buffer, bound for drawing what is to be kept, cleared to transparent black.
    void startKeeping(int width, int height, int samples);
    // Keeps what was drawn since startKeeping under this fingerprint; returns it as read back.
    Image keep(uint64_t signature);
    // The buffer, for drawing a frame that is not kept; the picture kept is lost.
    PictureBuffer& buffer();
    // Lays the picture kept over the bound framebuffer with the Picture program; only where it
    // shows anything.
    void drawOver(const Program& picture);
    // Covers the bound framebuffer with the picture kept laid over `water`, a smaller picture
    // of the water stretched, with the KeptOverWater program: one pass, nothing to clear first.
    void drawOverWater(const Program& keptOverWater, GLuint water);

private:
    PictureBuffer buffer_;
    GLuint texture_ = 0, vao_ = 0, vbo_ = 0;
    GLsizei vertices_ = 0;
    uint64_t signature_ = 0;
    int width_ = 0, height_ = 0;
    bool held_ = false;
};

// A page that holds the canvas and can lay a still screen's kept picture over it itself, the
// canvas showing only the small water, stretched: a browser's compositor does both for less than
// a pass of the renderer's own over every pixel.
class PageLayers {
public:
    virtual ~PageLayers() = default;
    // The picture kept (rows from the bottom, colours premultiplied), for the frames shown small.
    virtual void keep(Image picture) = 0;
    // The canvas's framebuffer becomes this size, stretched over the screen, the kept picture over it.
    virtual void showSmall(int width, int height) = 0;
    // The canvas at the screen's size with nothing over it.
    virtual void showWhole(int width, int height) = 0;
};

// The bound framebuffer's picture (a window's back buffer, say), after the drawing finishes.
Image readPixels(int width, int height);

}  // namespace pd::render

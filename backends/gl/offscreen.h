#pragma once
// Rendering with no window: an OpenGL ES 3 context on EGL's surfaceless platform (Mesa), which
// needs no X server, and a framebuffer to draw into and read back.
#include <memory>
#include <string>

#include "gl/image.h"
#include "gl/still_picture.h"

namespace pd::render {

class OffscreenContext {
public:
    // The context is current on return; null with a reason in `error` when EGL cannot give one.
    static std::unique_ptr<OffscreenContext> create(std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

// A colour and depth target of a fixed size, multisampled unless one sample is asked for,
// resolved when read.
class RenderTarget {
public:
    RenderTarget(int width, int height, int samples = 4);

    int width() const { return width_; }
    int height() const { return height_; }
    // Makes it the target of the next draws.
    void bind();
    // Waits for the drawing to finish and returns the picture.
    Image read();

private:
    int width_, height_, samples_;
    PictureBuffer buffer_;
};

}  // namespace pd::render

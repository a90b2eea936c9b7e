#include "gl/kept_water.h"

#include <algorithm>

namespace pd::render {

namespace {

// Mesa's software renderer draws in tiles of 64 rows: bands of whole tiles leave none half shaded.
constexpr int kBandRows = 64;

// A copy of depth needs the same format at both ends: that of the bound framebuffer.
GLenum boundDepthFormat() {
    GLint depth = 0, stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    if (depth == 16) return GL_DEPTH_COMPONENT16;
    if (depth == 32) return stencil ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F;
    return stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
}

bool withStencil(GLenum depthFormat) { return depthFormat == GL_DEPTH24_STENCIL8 || depthFormat == GL_DEPTH32F_STENCIL8; }

}  // namespace

KeptWater::~KeptWater() { release(); }

void KeptWater::release() {
    glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[] = {color_, depth_};
    glDeleteRenderbuffers(2, rbs);
    fbo_ = color_ = depth_ = 0;
    held_ = copied_ = false;
}

void KeptWater::make(int width, int height, GLenum depthFormat) {
    release();
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, withStencil(depthFormat) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth_);
}

// The target's formats are asked only when it is another: a browser answers only once the GPU
// has caught up.
std::vector<Rows> KeptWater::start(uint64_t look, int width, int height, GLuint target) {
    if (!fbo_ || width != width_ || height != height_ || target != target_) {
        make(width, height, boundDepthFormat());
        target_ = target;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width, height);
    if (!held_ || look != look_) {
        held_ = true;
        look_ = look;
        return {{0, height}};
    }
    half_ = 1 - half_;
    std::vector<Rows> rows;
    for (int first = half_ * kBandRows; first < height; first += 2 * kBandRows)
        rows.push_back({first, std::min(kBandRows, height - first)});
    return rows;
}

// Whether the copy is taken is asked once a picture: the answer waits for the drawing on some GLs.
bool KeptWater::copyInto() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_);
    if (!copied_) glGetError();
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
    if (!copied_) copies_ = glGetError() == GL_NO_ERROR;
    copied_ = true;
    return copies_;
}

}  // namespace pd::render

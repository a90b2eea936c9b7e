#include "gl/kept_water.h"

#include <algorithm>

namespace pd::render {

namespace {

// Mesa's software renderer draws in tiles of 64 rows: bands of whole tiles leave none half shaded.
constexpr int kBandRows = 64;

}  // namespace

KeptWater::~KeptWater() { release(); }

void KeptWater::release() {
    glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[] = {color_, depth_};
    glDeleteRenderbuffers(2, rbs);
    fbo_ = color_ = depth_ = 0;
    held_ = false;
}

void KeptWater::make(int width, int height) {
    release();
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

std::vector<Rows> KeptWater::start(uint64_t look, int width, int height) {
    if (width != width_ || height != height_) make(width, height);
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

void KeptWater::copyInto(GLuint target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace pd::render

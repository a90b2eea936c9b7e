#include "gl/still_picture.h"

#include <algorithm>

namespace pd::render {

PictureBuffer::~PictureBuffer() { release(); }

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
    samples = std::clamp(samples, 1, std::max(most, 1));
    if (width != width_ || height != height_ || samples != samples_) {
        release();
        width_ = width;
        height_ = height;
        samples_ = samples;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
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
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glViewport(0, 0, width, height);
}

void PictureBuffer::resolveInto(GLuint target) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

GLuint PictureBuffer::resolveToTexture() {
    if (textureFbo_) resolveInto(textureFbo_);
    return texture_;
}

void PictureBuffer::bindForReading() { glBindFramebuffer(GL_READ_FRAMEBUFFER, textureFbo_ ? textureFbo_ : drawFbo_); }

KeptPicture::KeptPicture() { glGenVertexArrays(1, &vao_); }

KeptPicture::~KeptPicture() { glDeleteVertexArrays(1, &vao_); }

bool KeptPicture::holds(uint64_t signature, int width, int height) const {
    return held_ && signature == signature_ && width == width_ && height == height_;
}

void KeptPicture::startKeeping(int width, int height, int samples) {
    held_ = false;
    width_ = width;
    height_ = height;
    buffer_.bind(width, height, samples);
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void KeptPicture::keep(uint64_t signature) {
    texture_ = buffer_.resolveToTexture();
    signature_ = signature;
    held_ = true;
}

PictureBuffer& KeptPicture::buffer() {
    held_ = false;
    return buffer_;
}

void KeptPicture::drawOver(GLuint picture) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(picture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace pd::render

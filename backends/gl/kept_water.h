#pragma once
// A run's water, kept in a picture of the frame's size and formats: it moves so slowly (its
// quickest change, a sparkle's twinkle, takes seconds) that each frame need shade only half of it
// afresh, in alternate bands of rows, and copy the whole picture, colour and depth, into the frame.
#include <cstdint>
#include <vector>

#include "gl/gl.h"

namespace pd::render {

// Rows of a picture, counted from its bottom.
struct Rows {
    int first = 0, count = 0;
};

class KeptWater {
public:
    KeptWater() = default;
    ~KeptWater();
    KeptWater(const KeptWater&) = delete;
    KeptWater& operator=(const KeptWater&) = delete;

    // Binds the picture for shading the water whose look but for its motion has the fingerprint
    // `look`, for the bound framebuffer of this size; returns the rows to shade afresh: the whole
    // picture when the one kept shows other water, else the half left the frame before.
    std::vector<Rows> start(uint64_t look, int width, int height);
    // Copies the picture into the framebuffer `target`, the one bound at start; false when that
    // framebuffer takes no copy of it (its depth of a format not told apart by its bits), as it
    // will not again.
    bool copyInto(GLuint target);
    bool copies() const { return copies_; }

private:
    // Made again when the frame's size or depth format changes.
    void make(int width, int height, GLenum depthFormat);
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    GLenum depthFormat_ = 0;
    uint64_t look_ = 0;
    bool held_ = false, copied_ = false, copies_ = true;
    int half_ = 0;  // which of the alternate bands were shaded last
};

}  // namespace pd::render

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
    // `look`, for the framebuffer `target` (bound) of this size; returns the rows to shade afresh:
    // the whole picture when the one kept shows other water, else the half left the frame before.
    std::vector<Rows> start(uint64_t look, int width, int height, GLuint target);
    // Copies the picture into the target; false when that framebuffer takes no copy of it (its
    // depth of a format not told apart by its bits), as it will not again.
    bool copyInto();
    bool copies() const { return copies_; }

private:
    // Made again for another target or size, in the target's depth format.
    void make(int width, int height, GLenum depthFormat);
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    GLuint target_ = 0;
    uint64_t look_ = 0;
    bool held_ = false, copied_ = false, copies_ = true;
    int half_ = 0;  // which of the alternate bands were shaded last
};

}  // namespace pd::render

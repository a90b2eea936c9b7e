#pragma once
// An RGBA picture with row 0 at the bottom, as GL reads it back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace pd::render {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, bottom row first
    Rgba at(int x, int y) const;
};

// Writes a PNG (top row first, as viewers expect); false when the file cannot be written.
bool writePng(const Image& image, const std::string& path);
// Reads a PNG or any format stb_image knows; an empty image when it cannot.
Image readImage(const std::string& path);
// A picture of paints coloured: how much of each paint a pixel takes is kept in two pictures
// one above the other, the top one holding paints 1 to 3 in red, green and blue and the
// coverage in alpha, the bottom one paints 4 to 6 in red, green and blue; what is left is black.
// The coloured picture is the top one's size; a picture of the wrong shape gives an empty one.
Image painted(const Image& paints, const std::vector<Color>& colors);

}  // namespace pd::render

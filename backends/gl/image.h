#pragma once
// An RGBA picture with row 0 at the bottom, as GL reads it back.
#include <cstdint>
#include <string>
#include <vector>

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
// Writes a JPEG of the colour (alpha is dropped); false when the file cannot be written.
bool writeJpeg(const Image& image, const std::string& path, int quality);
// Reads a PNG or any format stb_image knows; an empty image when it cannot.
Image readImage(const std::string& path);

}  // namespace pd::render

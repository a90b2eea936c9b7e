/*
 * Reads image files into RGBA bytes, bottom row first, writes them as PNG and mixes pictures of
 * paints into colours. Loading and saving both flip the rows, so a picture keeps its way up, and
 * painted relies on that order to find its halves.
 */
#include "gl/image.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>
#include <stb_image_write.h>

namespace pd::render {

Rgba Image::at(int x, int y) const {
    // Outside coordinates take the nearest edge pixel; the image must not be empty.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool writePng(const Image& image, const std::string& path) {
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

Image painted(const Image& paints, const std::vector<Color>& colors) {
    if (paints.height % 2 != 0 || paints.width <= 0) return {};
    Image out;
    out.width = paints.width;
    out.height = paints.height / 2;
    size_t n = size_t(out.width) * size_t(out.height);
    out.pixels.resize(n * 4);
    // Rows run from the bottom up: the bottom picture comes first.
    const uint8_t* low = paints.pixels.data();
    const uint8_t* high = low + n * 4;
    // Each channel is a paint's share: the upper half holds paints 0 to 2 and the alpha, the lower
    // half 3 to 5. Shares 51 and 204 of reds 1 and 0.5 give 0.2 + 0.4 = 0.6, stored as 153.
    for (size_t i = 0; i < n; ++i) {
        const uint8_t share[] = {high[i * 4], high[i * 4 + 1], high[i * 4 + 2], low[i * 4], low[i * 4 + 1], low[i * 4 + 2]};
        float rgb[3] = {0, 0, 0};
        for (size_t k = 0; k < colors.size() && k < 6; ++k) {
            float w = share[k] / 255.0f;
            rgb[0] += w * colors[k].r;
            rgb[1] += w * colors[k].g;
            rgb[2] += w * colors[k].b;
        }
        for (int c = 0; c < 3; ++c) out.pixels[i * 4 + c] = uint8_t(std::lround(std::clamp(rgb[c], 0.0f, 1.0f) * 255));
        out.pixels[i * 4 + 3] = high[i * 4 + 3];
    }
    return out;
}

Image readImage(const std::string& path) {
    Image img;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    // Asking for 4 channels fixes the layout whatever the file holds.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return {};
    img.pixels.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace pd::render

#include "gl/image.h"

#include <algorithm>

#include <stb_image.h>
#include <stb_image_write.h>

namespace pd::render {

Rgba Image::at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool writePng(const Image& image, const std::string& path) {
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

bool writeJpeg(const Image& image, const std::string& path, int quality) {
    stbi_flip_vertically_on_write(1);
    return stbi_write_jpg(path.c_str(), image.width, image.height, 4, image.pixels.data(), quality) != 0;
}

Image readImage(const std::string& path) {
    Image img;
    int channels = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return {};
    img.pixels.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace pd::render

#include "web/page_layers.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>

#include "web/web_app.h"

namespace pd::web {

namespace {

// The layer is a 2D canvas of the screen's pixels over the game's, hidden until a still screen;
// touches and clicks go through it.
EM_JS(void, addKeptLayer, (), {
    var layer = document.createElement("canvas");
    layer.id = "kept-picture";
    layer.setAttribute("aria-hidden", "true");
    layer.style.cssText = "position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;display:none";
    document.getElementById("canvas").after(layer);
});

EM_JS(void, putKeptPicture, (const uint8_t* rgba, int width, int height), {
    var layer = document.getElementById("kept-picture");
    layer.width = width;
    layer.height = height;
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    layer.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
});

EM_JS(void, showKeptPicture, (bool shown), { document.getElementById("kept-picture").style.display = shown ? "block" : "none"; });

// A 2D canvas takes its colours unpremultiplied, rows from the top. Most of a kept picture is
// clear or opaque: only its edges need dividing.
void toPagePixels(render::Image& picture) {
    size_t row = size_t(picture.width) * 4;
    uint8_t* p = picture.pixels.data();
    for (int y = 0; y < picture.height / 2; ++y)
        std::swap_ranges(p + y * row, p + (y + 1) * row, p + (picture.height - 1 - y) * row);
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        unsigned a = p[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) p[i + c] = uint8_t(std::min(255u, (p[i + c] * 255u + a / 2) / a));
    }
}

}  // namespace

CanvasLayers::CanvasLayers(int width, int height) : width_(width), height_(height) { addKeptLayer(); }

void CanvasLayers::keep(render::Image picture) {
    toPagePixels(picture);
    putKeptPicture(picture.pixels.data(), picture.width, picture.height);
}

void CanvasLayers::showSmall(int width, int height) { show(width, height, true); }
void CanvasLayers::showWhole(int width, int height) { show(width, height, false); }

// Both change within the same animation frame as the drawing, so no frame shows one without the other.
void CanvasLayers::show(int width, int height, bool kept) {
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        emscripten_set_canvas_element_size(kCanvas, width, height);
    }
    if (kept != keptShown_) {
        keptShown_ = kept;
        showKeptPicture(kept);
    }
}

}  // namespace pd::web

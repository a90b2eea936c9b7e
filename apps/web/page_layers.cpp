#include "web/page_layers.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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
    var pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
    layer.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
});

EM_JS(void, showKeptPicture, (bool shown), { document.getElementById("kept-picture").style.display = shown ? "block" : "none"; });

// A 2D canvas takes its colours unpremultiplied, rows from the top.
std::vector<uint8_t> pagePixels(const render::Image& picture) {
    int w = picture.width, h = picture.height;
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = picture.pixels.data() + size_t(h - 1 - y) * w * 4;
        uint8_t* to = out.data() + size_t(y) * w * 4;
        for (int x = 0; x < w * 4; x += 4) {
            unsigned a = from[x + 3];
            for (int c = 0; c < 3; ++c) to[x + c] = a ? uint8_t(std::min(255u, (from[x + c] * 255u + a / 2) / a)) : 0;
            to[x + 3] = uint8_t(a);
        }
    }
    return out;
}

}  // namespace

CanvasLayers::CanvasLayers(int width, int height) : width_(width), height_(height) { addKeptLayer(); }

void CanvasLayers::keep(const render::Image& picture) {
    std::vector<uint8_t> pixels = pagePixels(picture);
    putKeptPicture(pixels.data(), picture.width, picture.height);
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

#include "web/page_layers.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "web/web_app.h"

namespace pd::web {

namespace {

// The layer is a 2D canvas over the game's, hidden until a still screen; touches and clicks go
// through it.
EM_JS(void, addKeptLayer, (), {
    var layer = document.createElement("canvas");
    layer.id = "kept-picture";
    layer.setAttribute("aria-hidden", "true");
    layer.style.cssText = "position:absolute;left:0;top:0;width:100%;height:100%;pointer-events:none;display:none";
    document.getElementById("canvas").after(layer);
});

// The layer covers only the box of the picture that shows anything, pixel for pixel: the browser
// blends it over the canvas on every frame, and most of a still screen is clear.
EM_JS(void, putKeptPicture, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
    var layer = document.getElementById("kept-picture");
    layer.width = w;
    layer.height = h;
    var css = function(pixels) { return pixels / devicePixelRatio + "px"; };
    layer.style.left = css(x);
    layer.style.top = css(y);
    layer.style.width = css(w);
    layer.style.height = css(h);
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    layer.getContext("2d").putImageData(new ImageData(pixels, width, height), -x, -y, x, y, w, h);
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

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest box holding every pixel of the picture that is not clear; none when all are.
Box shownBox(const render::Image& picture) {
    int x0 = picture.width, y0 = picture.height, x1 = 0, y1 = 0;
    const uint8_t* p = picture.pixels.data();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x, p += 4) {
            if (p[3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y);
            y1 = y + 1;
        }
    return x1 > x0 ? Box{x0, y0, x1 - x0, y1 - y0} : Box{};
}

// The fewest device pixels that make a whole number of CSS pixels (two at 2x, 21 at 2.625x): the
// browser puts a layer on whole CSS pixels, so only a box on this grid is shown pixel for pixel.
// None when no small grid is near.
int cssGrid(double pixelRatio) {
    for (int css = 1; css <= 16; ++css)
        if (double device = css * pixelRatio; std::abs(device - std::round(device)) < 1e-3) return int(std::round(device));
    return 0;
}

// The box grown out to the grid, within the picture; the whole picture without a grid.
Box onGrid(Box box, int grid, int width, int height) {
    if (grid == 0) return {0, 0, width, height};
    auto down = [&](int v) { return v / grid * grid; };
    auto up = [&](int v, int limit) { return std::min(limit, (v + grid - 1) / grid * grid); };
    int x0 = down(box.x), y0 = down(box.y);
    return {x0, y0, up(box.x + box.width, width) - x0, up(box.y + box.height, height) - y0};
}

}  // namespace

CanvasLayers::CanvasLayers(int width, int height) : width_(width), height_(height) { addKeptLayer(); }

void CanvasLayers::keep(render::Image picture) {
    toPagePixels(picture);
    Box box = onGrid(shownBox(picture), cssGrid(emscripten_get_device_pixel_ratio()), picture.width, picture.height);
    putKeptPicture(picture.pixels.data(), picture.width, picture.height, box.x, box.y, box.width, box.height);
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

/*
 * Composes the card on the CPU in a plain RGB buffer and encodes it to PNG in memory. The font is
 * loaded first, since without it nothing is returned; then the background covers every pixel, and
 * the wreath and the lines of text are blended over it in that order. Card coordinates count rows
 * from the top.
 */
#include "gl/result_card.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>
#include <stb_truetype.h>

#include "gl/gl_renderer.h"
#include "gl/image.h"
#include "platform/core/file.h"

namespace pd::render {

namespace {

struct Canvas {
    int w = kCardWidth, h = kCardHeight;
    std::vector<uint8_t> rgb = std::vector<uint8_t>(size_t(kCardWidth) * kCardHeight * 3);

    // Mixes `c` in at (x, y), top row 0, by `alpha` from 0 to 1.
    void blend(int x, int y, const float c[3], float alpha) {
        // Clipping here lets the painters run past the card's edges, as a long line of text may,
        // without checks of their own.
        if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
        uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
        // Colours come as 0 to 1 and are stored as 0 to 255: white at alpha 0.5 over 55 gives 55 +
        // 200 * 0.5 = 155.
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(p[i] + (c[i] * 255 - p[i]) * std::min(alpha, 1.0f)));
    }
};

// Night blue at the top to the water's blue at the bottom.
void paintBackground(Canvas& c) {
    for (int y = 0; y < c.h; ++y) {
        float t = float(y) / float(c.h - 1);
        const float top[3] = {0.04f, 0.12f, 0.25f}, bottom[3] = {0.10f, 0.55f, 0.80f};
        float col[3];
        for (int i = 0; i < 3; ++i) col[i] = top[i] + (bottom[i] - top[i]) * t;
        for (int x = 0; x < c.w; ++x) c.blend(x, y, col, 1);
    }
}

class TextPainter {
public:
    bool load(const std::string& path) {
        // stb_truetype keeps a pointer into these bytes instead of copying them, so they live in a
        // member as long as font_.
        data_ = readFile(path).value_or("");
        return !data_.empty() && stbtt_InitFont(&font_, reinterpret_cast<const unsigned char*>(data_.data()), 0);
    }

    // Draws one line of ASCII text centred on `cx` with its baseline at `baseline`.
    void draw(Canvas& c, const std::string& text, float pixels, int cx, int baseline, const float col[3]) {
        float scale = stbtt_ScaleForPixelHeight(&font_, pixels);
        int width = 0;
        for (char ch : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font_, ch, &advance, &bearing);
            // Each advance is rounded just as in the drawing loop below, so the measured width is
            // where the pen really ends.
            width += int(std::lround(advance * scale));
        }
        int x = cx - width / 2;
        for (char ch : text) {
            int advance = 0, bearing = 0, gw = 0, gh = 0, ox = 0, oy = 0;
            stbtt_GetCodepointHMetrics(&font_, ch, &advance, &bearing);
            unsigned char* g = stbtt_GetCodepointBitmap(&font_, scale, scale, ch, &gw, &gh, &ox, &oy);
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) c.blend(x + ox + gx, baseline + oy + gy, col, g[gy * gw + gx] / 255.0f);
            stbtt_FreeBitmap(g, nullptr);
            x += int(std::lround(advance * scale));
        }
    }

private:
    std::string data_;
    stbtt_fontinfo font_{};
};

// The wreath picture scaled into a square of `size` at (x, y), top left.
void paintWreath(Canvas& c, const Image& img, int x, int y, int size) {
    if (img.width <= 0) return;
    // Takes the nearest source pixel: for a picture 360 high in a square of 180, py = 0 reads row
    // 179 * 360 / 180 = 358, near the picture's top.
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            // The picture's rows run from the bottom up.
            Rgba s = img.at(px * img.width / size, (size - 1 - py) * img.height / size);
            const float col[3] = {s.r / 255.0f, s.g / 255.0f, s.b / 255.0f};
            c.blend(x + px, y + py, col, s.a / 255.0f);
        }
}

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> resultCardPng(const ShareRequest& r, const std::string& assetsDir, const std::string& fontPath) {
    TextPainter text;
    if (!text.load(fontPath.empty() ? defaultFontPath() : fontPath)) return {};
    Canvas c;
    paintBackground(c);
    bool wreath = !r.wreathPicture.empty();
    if (wreath) {
        Image picture = readImage(assetsDir + "/" + r.wreathPicture);
        paintWreath(c, r.wreathPaint.empty() ? picture : painted(picture, r.wreathPaint), 40, 70, 180);
    }
    // The wreath's square spans x from 40 to 220, so the text's centre moves from 300 to 390.
    int cx = wreath ? 390 : c.w / 2;
    const float gold[3] = {1.0f, 0.86f, 0.35f}, white[3] = {1, 1, 1};
    text.draw(c, "POP DOME", 46, cx, 80, gold);
    text.draw(c, r.waveLine, 76, cx, 180, white);
    text.draw(c, r.levelName, 44, cx, 250, white);
    std::vector<uint8_t> png;
    // This setting is global to stb_image_write, so it is set here whatever was written before;
    // the canvas already has its top row first.
    stbi_flip_vertically_on_write(0);
    stbi_write_png_to_func(appendBytes, &png, c.w, c.h, 3, c.rgb.data(), c.w * 3);
    return png;
}

}  // namespace pd::render

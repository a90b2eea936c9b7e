// Writes the game's pictures: popdome_make_art [ASSETS_DIR] (default assets). The wreaths of the
// high-score screen (images/): laurel wreaths in gold, silver and bronze, drawn from ellipses and
// arcs on a clear background. The house ads' creatives (ads/): bubbles over day and night water
// and the gold wreath, large enough to stay sharp on a phone of three pixels per point. Every
// pixel is 4x4 samples.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gl/image.h"

namespace {

constexpr int kSize = 256;
constexpr int kCreativeSize = 768;  // the creative box is about 280 points across on a phone
constexpr float kPi = 3.14159265f;

struct Rgb {
    float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

struct Metal {
    const char* file;
    Rgb dark, light, ribbon;
};

struct Leaf {
    float x, y, angle, length, width;
};

constexpr float kRadius = 0.33f;  // of the branches' circle, the picture being 1 across

// Two branches rising from the bottom along a circle, with a pair of leaves at each of nine
// places, one leaning out and one in; the leaves shrink toward the open top.
std::vector<Leaf> leaves() {
    std::vector<Leaf> out;
    for (int side : {-1, 1})
        for (int i = 0; i < 9; ++i) {
            float t = (float(i) + 0.5f) / 9;
            float along = kPi * (0.08f + 0.8f * t);  // from the bottom of the circle, up one side
            // Rows run downward in this picture's coordinates.
            float px = 0.5f + float(side) * kRadius * std::sin(along), py = 0.5f + kRadius * std::cos(along);
            float tx = float(side) * std::cos(along), ty = -std::sin(along);  // the way the branch grows
            float nx = float(side) * std::sin(along), ny = std::cos(along);   // away from the middle
            float size = 1.0f - 0.35f * t;
            for (int k : {-1, 1}) {
                float dx = tx + nx * 0.7f * float(k), dy = ty + ny * 0.7f * float(k);
                float len = std::hypot(dx, dy);
                dx /= len;
                dy /= len;
                float l = 0.085f * size;
                out.push_back({px + dx * l * 0.9f, py + dy * l * 0.9f, std::atan2(dy, dx), l, 0.034f * size});
            }
        }
    return out;
}

// How far inside a pointed leaf a point is: 1 on its middle line, 0 at its edge, below 0 outside.
float leafInside(const Leaf& l, float x, float y, float& along) {
    float dx = x - l.x, dy = y - l.y;
    float u = dx * std::cos(l.angle) + dy * std::sin(l.angle), v = -dx * std::sin(l.angle) + dy * std::cos(l.angle);
    along = u / l.length;
    float half = l.width * std::pow(std::max(0.0f, 1 - along * along), 0.8f);
    return half > 0 ? 1 - std::fabs(v) / half : -1;
}

struct Sample {
    Rgb color;
    float alpha;
};

// The ribbon: a bow under the branches with two tails hanging from its knot.
bool ribbon(const Metal& m, float x, float y, Sample& s) {
    float bx = std::fabs(x - 0.5f), by = y - (0.5f + kRadius);
    if (bx < 0.022f && std::fabs(by) < 0.026f) {
        s = {mix(m.ribbon, {0, 0, 0}, 0.3f), 1};
        return true;
    }
    bool bow = bx < 0.095f && std::fabs(by) < 0.012f + bx * 0.42f;
    bool tail = by > 0 && by < 0.12f && std::fabs(bx - 0.02f - by * 0.5f) < 0.016f;
    if (!bow && !tail) return false;
    s = {mix(m.ribbon, {1, 1, 1}, std::clamp(0.2f - by, 0.0f, 0.3f)), 1};
    return true;
}

Sample shade(const std::vector<Leaf>& all, const Metal& m, float x, float y) {
    Sample s{{0, 0, 0}, 0};
    if (ribbon(m, x, y, s)) return s;
    for (const Leaf& l : all) {
        float along;
        float in = leafInside(l, x, y, along);
        if (in <= 0) continue;
        Rgb c = mix(m.dark, m.light, std::clamp(0.3f + 0.6f * in - 0.2f * along, 0.0f, 1.0f));
        if (in > 0.88f || in < 0.12f) c = mix(c, m.dark, 0.45f);  // the middle vein and the rim
        s = {c, 1};
    }
    // The stems under the leaves.
    if (s.alpha == 0 && std::fabs(std::hypot(x - 0.5f, y - 0.5f) - kRadius) < 0.008f && y > 0.3f) s = {m.dark, 1};
    return s;
}

// A picture of `size` pixels from a shader of points in [0, 1] (rows downward), 4x4 samples a
// pixel, with its colour weighted by coverage.
template <class Shader>
pd::render::Image picture(int size, Shader shader) {
    pd::render::Image img;
    img.width = img.height = size;
    img.pixels.assign(size_t(size) * size * 4, 0);
    const int n = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    float x = (float(px) + (float(sx) + 0.5f) / n) / float(size);
                    float y = (float(py) + (float(sy) + 0.5f) / n) / float(size);
                    Sample s = shader(x, y);
                    r += s.color.r * s.alpha;
                    g += s.color.g * s.alpha;
                    b += s.color.b * s.alpha;
                    a += s.alpha;
                }
            // Rows run top to bottom here; the picture is stored bottom row first.
            uint8_t* p = &img.pixels[(size_t(size - 1 - py) * size + px) * 4];
            float k = a > 0 ? 1 / a : 0;
            p[0] = uint8_t(std::lround(std::clamp(r * k, 0.0f, 1.0f) * 255));
            p[1] = uint8_t(std::lround(std::clamp(g * k, 0.0f, 1.0f) * 255));
            p[2] = uint8_t(std::lround(std::clamp(b * k, 0.0f, 1.0f) * 255));
            p[3] = uint8_t(std::lround(a / (n * n) * 255));
        }
    return img;
}

pd::render::Image wreath(const Metal& m) {
    std::vector<Leaf> all = leaves();
    return picture(kSize, [&](float x, float y) { return shade(all, m, x, y); });
}

struct Bubble {
    float x, y, r;
};

// The creatives' field of bubbles, the same on day and night water.
constexpr Bubble kBubbles[] = {{0.34f, 0.1f, 0.12f}, {0.76f, 0.46f, 0.1f}, {0.24f, 0.62f, 0.12f}, {0.36f, 0.55f, 0.08f},
                               {0.2f, 0.72f, 0.1f}, {0.12f, 0.8f, 0.065f}, {0.53f, 0.72f, 0.105f}, {0.6f, 0.62f, 0.045f},
                               {0.28f, 0.93f, 0.085f}, {0.85f, 0.12f, 0.06f}};

// Water under a sky, top to bottom, and the bubbles on it: each a thin film, brighter at its
// rim, with a highlight toward the light.
Sample water(float x, float y, Rgb top, Rgb bottom, Rgb film) {
    Rgb c = mix(top, bottom, y);
    for (const Bubble& b : kBubbles) {
        float d = std::hypot(x - b.x, y - b.y) / b.r;
        if (d >= 1) continue;
        float rim = std::pow(d, 4.0f);
        c = mix(c, film, 0.18f + 0.6f * rim);
        if (d > 0.93f) c = mix(c, {1, 1, 1}, 0.35f);
        float h = std::hypot(x - (b.x - 0.38f * b.r), y - (b.y - 0.38f * b.r)) / (0.17f * b.r);
        if (h < 1) c = mix(c, {1, 1, 1}, 0.92f);
    }
    return {c, 1};
}

// The gold wreath on dome-blue water, with a glow behind it.
Sample wreathCreative(const std::vector<Leaf>& all, const Metal& gold, float x, float y) {
    Rgb c = mix({0.1f, 0.38f, 0.62f}, {0.04f, 0.16f, 0.34f}, y);
    float glow = std::max(0.0f, 1 - std::hypot(x - 0.5f, y - 0.5f) / 0.45f);
    c = mix(c, {0.55f, 0.8f, 0.95f}, 0.5f * glow * glow);
    // The wreath fills the middle 80 per cent.
    Sample w = shade(all, gold, 0.5f + (x - 0.5f) / 0.8f, 0.5f + (y - 0.5f) / 0.8f);
    return {mix(c, w.color, w.alpha), 1};
}

bool write(bool ok, const std::string& path) {
    if (!ok) {
        std::fprintf(stderr, "popdome_make_art: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = argc > 1 ? argv[1] : "assets";
    const Metal metals[] = {
        {"wreath_gold.png", {0.55f, 0.36f, 0.05f}, {1.0f, 0.86f, 0.35f}, {0.8f, 0.1f, 0.12f}},
        {"wreath_silver.png", {0.38f, 0.4f, 0.45f}, {0.93f, 0.95f, 0.98f}, {0.15f, 0.3f, 0.75f}},
        {"wreath_bronze.png", {0.4f, 0.2f, 0.08f}, {0.9f, 0.6f, 0.35f}, {0.15f, 0.5f, 0.2f}},
    };
    for (const Metal& m : metals) {
        std::string path = assets + "/images/" + m.file;
        if (!write(pd::render::writePng(wreath(m), path), path)) return 1;
    }
    std::vector<Leaf> all = leaves();
    const std::pair<const char*, std::function<Sample(float, float)>> creatives[] = {
        {"day.jpg", [](float x, float y) { return water(x, y, {0.47f, 0.75f, 0.93f}, {0.08f, 0.34f, 0.6f}, {0.85f, 0.95f, 1}); }},
        {"night.jpg", [](float x, float y) { return water(x, y, {0.05f, 0.07f, 0.2f}, {0.12f, 0.1f, 0.32f}, {0.7f, 0.6f, 1}); }},
        {"wreath.jpg", [&](float x, float y) { return wreathCreative(all, metals[0], x, y); }},
    };
    for (const auto& [file, shader] : creatives) {
        std::string path = assets + "/ads/" + file;
        if (!write(pd::render::writeJpeg(picture(kCreativeSize, shader), path, 85), path)) return 1;
    }
    return 0;
}

// Writes the wreath pictures of the high-score screen: popdome_make_art [OUT_DIR] (default
// assets/images). Laurel wreaths in gold, silver and bronze, drawn from ellipses and arcs with
// 4x4 samples a pixel, on a clear background.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/gl/image.h"

namespace {

constexpr int kSize = 256;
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

pd::render::Image wreath(const Metal& m) {
    std::vector<Leaf> all = leaves();
    pd::render::Image img;
    img.width = img.height = kSize;
    img.pixels.assign(size_t(kSize) * kSize * 4, 0);
    const int n = 4;
    for (int py = 0; py < kSize; ++py)
        for (int px = 0; px < kSize; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    // Image rows run top to bottom here; the picture is stored bottom row first.
                    float x = (float(px) + (float(sx) + 0.5f) / n) / kSize, y = (float(py) + (float(sy) + 0.5f) / n) / kSize;
                    Sample s = shade(all, m, x, y);
                    r += s.color.r * s.alpha;
                    g += s.color.g * s.alpha;
                    b += s.color.b * s.alpha;
                    a += s.alpha;
                }
            uint8_t* p = &img.pixels[(size_t(kSize - 1 - py) * kSize + px) * 4];
            float k = a > 0 ? 1 / a : 0;
            p[0] = uint8_t(std::lround(std::clamp(r * k, 0.0f, 1.0f) * 255));
            p[1] = uint8_t(std::lround(std::clamp(g * k, 0.0f, 1.0f) * 255));
            p[2] = uint8_t(std::lround(std::clamp(b * k, 0.0f, 1.0f) * 255));
            p[3] = uint8_t(std::lround(a / (n * n) * 255));
        }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "assets/images";
    const Metal metals[] = {
        {"wreath_gold.png", {0.55f, 0.36f, 0.05f}, {1.0f, 0.86f, 0.35f}, {0.8f, 0.1f, 0.12f}},
        {"wreath_silver.png", {0.38f, 0.4f, 0.45f}, {0.93f, 0.95f, 0.98f}, {0.15f, 0.3f, 0.75f}},
        {"wreath_bronze.png", {0.4f, 0.2f, 0.08f}, {0.9f, 0.6f, 0.35f}, {0.15f, 0.5f, 0.2f}},
    };
    for (const Metal& m : metals) {
        std::string path = dir + "/" + m.file;
        if (!pd::render::writePng(wreath(m), path)) {
            std::fprintf(stderr, "popdome_make_art: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("wrote %s\n", path.c_str());
    }
    return 0;
}

// Draws the game's pictures: popdome_make_art OUT_DIR writes them losslessly into OUT_DIR, and
// tools/make-art packs them into assets/ for the page's download. The wreath of the high-score
// screen (wreath.png): a laurel wreath drawn from ellipses and arcs on a clear background, kept
// as how much of each of its paints (the metal's dark and light, the ribbon, white) every pixel
// holds, so that its materials paint it gold, silver or bronze. The house ads' creatives (day.ppm,
// night.ppm, wreath.ppm): bubbles over day and night water and the gold wreath, large enough to
// stay sharp on a phone of three pixels per point. Every pixel is 4x4 samples.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gl/image.h"

namespace {

constexpr int kSize = 256;
constexpr int kCreativeSize = 848;  // the creative box is 281 points across on a 390-point phone: 3 pixels a point
constexpr float kPi = 3.14159265f;

struct Rgb {
    float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// How much of each paint a point of the wreath takes; what is left to 1 is black.
struct Paints {
    float dark = 0, light = 0, ribbon = 0, white = 0;
};
Paints mix(Paints a, Paints b, float t) {
    return {a.dark + (b.dark - a.dark) * t, a.light + (b.light - a.light) * t, a.ribbon + (b.ribbon - a.ribbon) * t,
            a.white + (b.white - a.white) * t};
}
constexpr Paints kDark{1, 0, 0, 0}, kLight{0, 1, 0, 0}, kRibbon{0, 0, 1, 0}, kWhite{0, 0, 0, 1}, kBlack{};

// The gold wreath's paints, as its material in assets/resources/screens.json has them.
constexpr Rgb kGold[] = {{0.55f, 0.36f, 0.05f}, {1.0f, 0.86f, 0.35f}, {0.8f, 0.1f, 0.12f}, {1, 1, 1}};
Rgb gilded(Paints p) {
    const float w[] = {p.dark, p.light, p.ribbon, p.white};
    Rgb c{0, 0, 0};
    for (int i = 0; i < 4; ++i) c = {c.r + kGold[i].r * w[i], c.g + kGold[i].g * w[i], c.b + kGold[i].b * w[i]};
    return c;
}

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

// Up to four values at a point, and how much of the point they cover.
struct Sample {
    float v[4];
    float alpha;
};
Sample opaque(Rgb c) { return {{c.r, c.g, c.b, 0}, 1}; }
Sample opaque(Paints p) { return {{p.dark, p.light, p.ribbon, p.white}, 1}; }

// The ribbon: a bow under the branches with two tails hanging from its knot.
bool ribbon(float x, float y, Paints& p) {
    float bx = std::fabs(x - 0.5f), by = y - (0.5f + kRadius);
    if (bx < 0.022f && std::fabs(by) < 0.026f) {
        p = mix(kRibbon, kBlack, 0.3f);
        return true;
    }
    bool bow = bx < 0.095f && std::fabs(by) < 0.012f + bx * 0.42f;
    bool tail = by > 0 && by < 0.12f && std::fabs(bx - 0.02f - by * 0.5f) < 0.016f;
    if (!bow && !tail) return false;
    p = mix(kRibbon, kWhite, std::clamp(0.2f - by, 0.0f, 0.3f));
    return true;
}

// The wreath's paints at a point; alpha 0 off the wreath.
Sample shade(const std::vector<Leaf>& all, float x, float y) {
    Paints p;
    if (ribbon(x, y, p)) return opaque(p);
    bool covered = false;
    for (const Leaf& l : all) {
        float along;
        float in = leafInside(l, x, y, along);
        if (in <= 0) continue;
        p = mix(kDark, kLight, std::clamp(0.3f + 0.6f * in - 0.2f * along, 0.0f, 1.0f));
        if (in > 0.88f || in < 0.12f) p = mix(p, kDark, 0.45f);  // the middle vein and the rim
        covered = true;
    }
    if (covered) return opaque(p);
    // The stems under the leaves.
    if (std::fabs(std::hypot(x - 0.5f, y - 0.5f) - kRadius) < 0.008f && y > 0.3f) return opaque(kDark);
    return {{0, 0, 0, 0}, 0};
}

// The mean of a shader of points in [0, 1] (rows downward) over each of a `size` x `size`
// picture's pixels, 4x4 samples a pixel, its values weighted by coverage; rows top first.
template <class Shader>
std::vector<Sample> sampled(int size, Shader shader) {
    std::vector<Sample> out;
    const int n = 4;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Sample sum{{0, 0, 0, 0}, 0};
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    float x = (float(px) + (float(sx) + 0.5f) / n) / float(size);
                    float y = (float(py) + (float(sy) + 0.5f) / n) / float(size);
                    Sample s = shader(x, y);
                    for (int i = 0; i < 4; ++i) sum.v[i] += s.v[i] * s.alpha;
                    sum.alpha += s.alpha;
                }
            float k = sum.alpha > 0 ? 1 / sum.alpha : 0;
            for (float& v : sum.v) v *= k;
            sum.alpha /= n * n;
            out.push_back(sum);
        }
    return out;
}

uint8_t byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// A picture of `size` pixels whose colour is a shader's first three values.
template <class Shader>
pd::render::Image picture(int size, Shader shader) {
    pd::render::Image img;
    img.width = img.height = size;
    img.pixels.resize(size_t(size) * size * 4);
    std::vector<Sample> all = sampled(size, shader);
    for (size_t i = 0; i < all.size(); ++i) {
        // Rows run top to bottom in the samples; the picture is stored bottom row first.
        size_t row = size_t(size) - 1 - i / size_t(size), col = i % size_t(size);
        uint8_t* p = &img.pixels[(row * size_t(size) + col) * 4];
        const Sample& s = all[i];
        *p++ = byte(s.v[0]), *p++ = byte(s.v[1]), *p++ = byte(s.v[2]), *p = byte(s.alpha);
    }
    return img;
}

// The wreath's paints, two pictures high: the top one holds the dark, light and ribbon paints
// and the coverage, the bottom one the white in red, opaque.
pd::render::Image wreath() {
    std::vector<Leaf> all = leaves();
    std::vector<Sample> paints = sampled(kSize, [&](float x, float y) { return shade(all, x, y); });
    pd::render::Image img;
    img.width = kSize;
    img.height = 2 * kSize;
    img.pixels.resize(size_t(kSize) * kSize * 8);
    for (size_t i = 0; i < paints.size(); ++i) {
        size_t row = size_t(kSize) - 1 - i / size_t(kSize), col = i % size_t(kSize);
        const Sample& s = paints[i];
        uint8_t* top = &img.pixels[((row + size_t(kSize)) * size_t(kSize) + col) * 4];
        uint8_t* bottom = &img.pixels[(row * size_t(kSize) + col) * 4];
        top[0] = byte(s.v[0]), top[1] = byte(s.v[1]), top[2] = byte(s.v[2]), top[3] = byte(s.alpha);
        bottom[0] = byte(s.v[3]), bottom[1] = 0, bottom[2] = 0, bottom[3] = 255;
    }
    return img;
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
    return opaque(c);
}

// The gold wreath on dome-blue water, with a glow behind it.
Sample wreathCreative(const std::vector<Leaf>& all, float x, float y) {
    Rgb c = mix(Rgb{0.1f, 0.38f, 0.62f}, Rgb{0.04f, 0.16f, 0.34f}, y);
    float glow = std::max(0.0f, 1 - std::hypot(x - 0.5f, y - 0.5f) / 0.45f);
    c = mix(c, Rgb{0.55f, 0.8f, 0.95f}, 0.5f * glow * glow);
    // The wreath fills the middle 80 per cent.
    Sample w = shade(all, 0.5f + (x - 0.5f) / 0.8f, 0.5f + (y - 0.5f) / 0.8f);
    return opaque(mix(c, gilded({w.v[0], w.v[1], w.v[2], w.v[3]}), w.alpha));
}

// A binary PPM of the colour, top row first: what cjpeg reads.
bool writePpm(const pd::render::Image& image, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            std::fwrite(p, 1, 3, f);
        }
    return std::fclose(f) == 0;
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: popdome_make_art OUT_DIR (tools/make-art packs them into assets/)\n");
        return 2;
    }
    std::string out = argv[1];
    std::string path = out + "/wreath.png";
    if (!write(pd::render::writePng(wreath(), path), path)) return 1;
    std::vector<Leaf> all = leaves();
    const std::pair<const char*, std::function<Sample(float, float)>> creatives[] = {
        {"day.ppm", [](float x, float y) { return water(x, y, {0.47f, 0.75f, 0.93f}, {0.08f, 0.34f, 0.6f}, {0.85f, 0.95f, 1}); }},
        {"night.ppm", [](float x, float y) { return water(x, y, {0.05f, 0.07f, 0.2f}, {0.12f, 0.1f, 0.32f}, {0.7f, 0.6f, 1}); }},
        {"wreath.ppm", [&](float x, float y) { return wreathCreative(all, x, y); }},
    };
    for (const auto& [file, shader] : creatives) {
        path = out + "/" + file;
        if (!write(writePpm(picture(kCreativeSize, shader), path), path)) return 1;
    }
    return 0;
}

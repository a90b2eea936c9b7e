#include "platform/pictures/drawn_picture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

namespace pd {

namespace {

constexpr int kWreathSize = 256;
constexpr int kCreativeSize = 848;  // the creative box is 281 points across on a 390-point phone: 3 pixels a point
constexpr int kSamples = 4;         // each way in a pixel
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
    float x, y, length, width;
    float cos, sin;  // of the way it points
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
                float l = 0.085f * size, angle = std::atan2(dy, dx);
                out.push_back({px + dx * l * 0.9f, py + dy * l * 0.9f, l, 0.034f * size, std::cos(angle), std::sin(angle)});
            }
        }
    return out;
}

// No leaf reaches beyond its length and width from its middle.
float reach(const Leaf& l) { return l.length + l.width; }

// The leaves in the order they are painted, and for each of a stack of bands across the
// picture the ones that reach into it: a point looks only at those of its band.
struct Wreath {
    static constexpr int kBands = 64;
    std::vector<Leaf> all = leaves();
    std::vector<std::vector<const Leaf*>> bands;

    Wreath() : bands(kBands) {
        for (const Leaf& l : all)
            for (int b = 0; b < kBands; ++b)
                if (l.y + reach(l) >= float(b) / kBands && l.y - reach(l) <= float(b + 1) / kBands) bands[size_t(b)].push_back(&l);
    }
    Wreath(const Wreath&) = delete;
    const std::vector<const Leaf*>& near(float y) const {
        static const std::vector<const Leaf*> none;
        return y < 0 || y >= 1 ? none : bands[size_t(y * kBands)];
    }
};

// How far inside a pointed leaf a point is: 1 on its middle line, 0 at its edge, below 0 outside.
float leafInside(const Leaf& l, float x, float y, float& along) {
    float dx = x - l.x, dy = y - l.y;
    if (std::fabs(dx) > reach(l) || std::fabs(dy) > reach(l)) return -1;
    float u = dx * l.cos + dy * l.sin, v = -dx * l.sin + dy * l.cos;
    along = u / l.length;
    if (std::fabs(v) >= l.width || std::fabs(along) >= 1) return -1;  // the half width below is no wider
    float half = l.width * std::pow(1 - along * along, 0.8f);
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
Sample shade(const Wreath& wreath, float x, float y) {
    Paints p;
    if (ribbon(x, y, p)) return opaque(p);
    bool covered = false;
    for (const Leaf* leaf : wreath.near(y)) {
        const Leaf& l = *leaf;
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

// Samples' values weighted by how much of the point each covers, and their mean coverage.
struct Mean {
    Sample sum{{0, 0, 0, 0}, 0};
    int count = 0;
    void add(const Sample& s) {
        for (int i = 0; i < 4; ++i) sum.v[i] += s.v[i] * s.alpha;
        sum.alpha += s.alpha;
        ++count;
    }
    Sample value() const {
        Sample m = sum;
        float k = m.alpha > 0 ? 1 / m.alpha : 0;
        for (float& v : m.v) v *= k;
        m.alpha /= float(count);
        return m;
    }
};

// The values of a picture at points in [0, 1], rows downward.
using Shader = std::function<Sample(float, float)>;

// A shader over one pixel of a `size`-pixel picture, kSamples x kSamples samples.
Sample supersampled(const Shader& shader, int size, int px, int py) {
    Mean mean;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            float x = (float(px) + (float(sx) + 0.5f) / kSamples) / float(size);
            float y = (float(py) + (float(sy) + 0.5f) / kSamples) / float(size);
            mean.add(shader(x, y));
        }
    return mean.value();
}

uint8_t byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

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
        float dx = x - b.x, dy = y - b.y;
        float d2 = dx * dx + dy * dy;
        if (d2 >= b.r * b.r) continue;
        float d = std::sqrt(d2) / b.r, rim = d * d * d * d;
        c = mix(c, film, 0.18f + 0.6f * rim);
        if (d > 0.93f) c = mix(c, {1, 1, 1}, 0.35f);
        float h = std::hypot(x - (b.x - 0.38f * b.r), y - (b.y - 0.38f * b.r)) / (0.17f * b.r);
        if (h < 1) c = mix(c, {1, 1, 1}, 0.92f);
    }
    return opaque(c);
}

// The gold wreath on dome-blue water, with a glow behind it.
Sample wreathCreative(const Wreath& wreath, float x, float y) {
    Rgb c = mix(Rgb{0.1f, 0.38f, 0.62f}, Rgb{0.04f, 0.16f, 0.34f}, y);
    float glow = std::max(0.0f, 1 - std::hypot(x - 0.5f, y - 0.5f) / 0.45f);
    c = mix(c, Rgb{0.55f, 0.8f, 0.95f}, 0.5f * glow * glow);
    // The wreath fills the middle 80 per cent.
    Sample w = shade(wreath, 0.5f + (x - 0.5f) / 0.8f, 0.5f + (y - 0.5f) / 0.8f);
    return opaque(mix(c, gilded({w.v[0], w.v[1], w.v[2], w.v[3]}), w.alpha));
}

}  // namespace

// The shader, and its values at the corners of the pixels above and below the next row: where
// a pixel's four corners agree to within a step of a byte, the pixel is smooth and their mean
// stands for its samples (most of a picture is sky, water and glow).
struct DrawnPicture::Rows {
    Shader at;
    std::vector<Sample> above, below;

    void corners(std::vector<Sample>& out, int size, int row) const {
        out.resize(size_t(size) + 1);
        for (int x = 0; x <= size; ++x) out[size_t(x)] = at(float(x) / float(size), float(row) / float(size));
    }
    static bool smooth(const Sample* corner[4]) {
        for (int i = 0; i < 5; ++i) {
            auto value = [i](const Sample* s) { return i < 4 ? s->v[i] : s->alpha; };
            float low = value(corner[0]), high = low;
            for (int k = 1; k < 4; ++k) low = std::min(low, value(corner[k])), high = std::max(high, value(corner[k]));
            if (high - low > kSmooth) return false;
        }
        return true;
    }
    static Sample mean(const Sample* corner[4]) {
        Mean m;
        for (int k = 0; k < 4; ++k) m.add(*corner[k]);
        return m.value();
    }
    Sample pixel(int size, int px, int py) const {
        const Sample* corner[4] = {&above[size_t(px)], &above[size_t(px) + 1], &below[size_t(px)], &below[size_t(px) + 1]};
        return smooth(corner) ? mean(corner) : supersampled(at, size, px, py);
    }
    static constexpr float kSmooth = 1.0f / 255;
};

namespace {

// Each picture the game draws, by the name a creative gives.
const struct {
    const char* name;
    Shader (*shader)();
} kDrawn[] = {
    {"day",
     [] {
         return Shader([](float x, float y) {
             return water(x, y, {0.47f, 0.75f, 0.93f}, {0.08f, 0.34f, 0.6f}, {0.85f, 0.95f, 1});
         });
     }},
    {"night",
     [] {
         return Shader([](float x, float y) {
             return water(x, y, {0.05f, 0.07f, 0.2f}, {0.12f, 0.1f, 0.32f}, {0.7f, 0.6f, 1});
         });
     }},
    {"wreath",
     [] {
         return Shader([w = std::make_shared<const Wreath>()](float x, float y) { return wreathCreative(*w, x, y); });
     }},
};

}  // namespace

std::shared_ptr<DrawnPicture> DrawnPicture::named(const std::string& name) {
    for (const auto& d : kDrawn)
        if (name == d.name) {
            auto rows = std::make_unique<Rows>();
            rows->at = d.shader();
            return std::shared_ptr<DrawnPicture>(new DrawnPicture(name, std::move(rows)));
        }
    return nullptr;
}

std::string DrawnPicture::names() {
    std::string all;
    for (const auto& d : kDrawn) all += (all.empty() ? "" : ", ") + std::string(d.name);
    return all;
}

DrawnPicture::DrawnPicture(std::string name, std::unique_ptr<Rows> rows)
    : name_(std::move(name)), rows_(std::move(rows)) {
    picture_.width = picture_.height = kCreativeSize;
}

DrawnPicture::~DrawnPicture() = default;

bool DrawnPicture::whole() const { return rowsDrawn_ == picture_.height; }

void DrawnPicture::drawRow() {
    int py = rowsDrawn_++, size = picture_.width;
    // Its bytes are taken when it is first drawn, not when the creatives load.
    if (py == 0) {
        picture_.rgba.resize(size_t(size) * size_t(picture_.height) * 4);
        rows_->corners(rows_->below, size, 0);
    }
    std::swap(rows_->above, rows_->below);
    rows_->corners(rows_->below, size, py + 1);
    // The shader's rows run downward; the picture's rows upward.
    uint8_t* p = &picture_.rgba[size_t(picture_.height - 1 - py) * size_t(size) * 4];
    for (int px = 0; px < size; ++px) {
        Sample s = rows_->pixel(size, px, py);
        *p++ = byte(s.v[0]), *p++ = byte(s.v[1]), *p++ = byte(s.v[2]), *p++ = byte(s.alpha);
    }
}

bool DrawnPicture::drawFor(double seconds) {
    using Clock = std::chrono::steady_clock;
    if (whole()) return true;
    auto start = Clock::now();
    auto end = start + std::chrono::duration<double>(seconds);
    do {
        drawRow();
    } while (!whole() && Clock::now() < end);
    secondsDrawing_ += std::chrono::duration<double>(Clock::now() - start).count();
    ++goes_;
    return whole();
}

const Picture& DrawnPicture::picture() {
    if (!whole()) drawFor(1e9);
    return picture_;
}

Picture wreathPaints() {
    Wreath wreath;
    auto at = [&](float x, float y) { return shade(wreath, x, y); };
    Picture out;
    out.width = kWreathSize;
    out.height = 2 * kWreathSize;
    out.rgba.resize(size_t(kWreathSize) * kWreathSize * 8);
    for (int py = 0; py < kWreathSize; ++py)
        for (int px = 0; px < kWreathSize; ++px) {
            Sample s = supersampled(at, kWreathSize, px, py);
            size_t row = size_t(kWreathSize - 1 - py), col = size_t(px);
            uint8_t* top = &out.rgba[((row + kWreathSize) * kWreathSize + col) * 4];
            uint8_t* bottom = &out.rgba[(row * kWreathSize + col) * 4];
            top[0] = byte(s.v[0]), top[1] = byte(s.v[1]), top[2] = byte(s.v[2]), top[3] = byte(s.alpha);
            bottom[0] = byte(s.v[3]), bottom[1] = 0, bottom[2] = 0, bottom[3] = 255;
        }
    return out;
}

}  // namespace pd

#include "gl/glyph_field.h"

#include <math.h>

#include <algorithm>
#include <cmath>

#include <stb_truetype.h>

// The arithmetic below is stb_truetype's own, operation for operation and with the same math
// functions, so that every value comes out the same; only what is measured is chosen.
namespace pd::render {

namespace {

struct Outline {
    stbtt_vertex* verts = nullptr;
    int count = 0;
    std::vector<float> x, y;       // vertices in pixels, y down
    std::vector<float> cx, cy;     // control points in pixels
    std::vector<float> precompute;  // a line's reciprocal length, a curve's reciprocal |x0 - 2 x1 + x2|^2
    std::vector<float> left, right, low, high;  // each piece's bounds in pixels (its start at i - 1)
};

Outline outlineOf(const stbtt_fontinfo& font, int glyph, float scaleX, float scaleY) {
    Outline o;
    o.count = stbtt_GetGlyphShape(&font, glyph, &o.verts);
    auto n = size_t(o.count);
    for (auto* v : {&o.x, &o.y, &o.cx, &o.cy, &o.precompute, &o.left, &o.right, &o.low, &o.high}) v->resize(n);
    for (int i = 0; i < o.count; ++i) {
        o.x[i] = o.verts[i].x * scaleX, o.y[i] = o.verts[i].y * scaleY;
        o.cx[i] = o.verts[i].cx * scaleX, o.cy[i] = o.verts[i].cy * scaleY;
    }
    for (int i = 0, j = o.count - 1; i < o.count; j = i++) {
        if (o.verts[i].type == STBTT_vline) {
            float x0 = o.x[i], y0 = o.y[i], x1 = o.x[j], y1 = o.y[j];
            float dist = (float)sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
            o.precompute[i] = (dist == 0) ? 0.0f : 1.0f / dist;
            o.left[i] = std::min(x0, x1), o.right[i] = std::max(x0, x1);
            o.low[i] = std::min(y0, y1), o.high[i] = std::max(y0, y1);
        } else if (o.verts[i].type == STBTT_vcurve) {
            float x2 = o.x[j], y2 = o.y[j], x1 = o.cx[i], y1 = o.cy[i], x0 = o.x[i], y0 = o.y[i];
            float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
            float len2 = bx * bx + by * by;
            o.precompute[i] = len2 != 0.0f ? 1.0f / (bx * bx + by * by) : 0.0f;
            o.left[i] = std::min({x0, x1, x2}), o.right[i] = std::max({x0, x1, x2});
            o.low[i] = std::min({y0, y1, y2}), o.high[i] = std::max({y0, y1, y2});
        }
    }
    return o;
}

// x^3 + a x^2 + b x + c = 0
int solveCubic(float a, float b, float c, float* r) {
    auto cuberoot = [](float x) { return x < 0 ? -(float)pow(-x, 1.0f / 3.0f) : (float)pow(x, 1.0f / 3.0f); };
    float s = -a / 3;
    float p = b - a * a / 3;
    float q = a * (2 * a * a - 9 * b) / 27 + c;
    float p3 = p * p * p;
    float d = q * q + 4 * p3 / 27;
    if (d >= 0) {
        float z = (float)sqrt(d);
        float u = cuberoot((-q + z) / 2);
        float v = cuberoot((-q - z) / 2);
        r[0] = s + u + v;
        return 1;
    }
    float u = (float)sqrt(-p / 3);
    float v = (float)acos(-sqrt(-27 / p3) * q / 2) / 3;
    float m = (float)cos(v);
    float n = (float)cos(v - 3.141592 / 2) * 1.732050808f;
    r[0] = s + u * 2 * m;
    r[1] = s - u * (m + n);
    r[2] = s - u * (m - n);
    return 3;
}

// The distance from (sx, sy) to piece i if it is below minDist, else minDist.
float nearer(const Outline& o, int i, float sx, float sy, float minDist) {
    float x0 = o.x[i], y0 = o.y[i];
    if (o.verts[i].type == STBTT_vline && o.precompute[i] != 0.0f) {
        float x1 = o.x[i - 1], y1 = o.y[i - 1];
        float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
        if (dist2 < minDist * minDist) minDist = (float)sqrt(dist2);
        float dist = (float)fabs((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx)) * o.precompute[i];
        if (dist < minDist) {
            float dx = x1 - x0, dy = y1 - y0;
            float px = x0 - sx, py = y0 - sy;
            float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
            if (t >= 0.0f && t <= 1.0f) minDist = dist;
        }
        return minDist;
    }
    if (o.verts[i].type != STBTT_vcurve) return minDist;
    if (!(sx > o.left[i] - minDist && sx < o.right[i] + minDist && sy > o.low[i] - minDist &&
          sy < o.high[i] + minDist))
        return minDist;
    float x2 = o.x[i - 1], y2 = o.y[i - 1];
    float x1 = o.cx[i], y1 = o.cy[i];
    int num = 0;
    float ax = x1 - x0, ay = y1 - y0;
    float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
    float mx = x0 - sx, my = y0 - sy;
    float res[3] = {0.f, 0.f, 0.f};
    float aInv = o.precompute[i];
    if (aInv == 0.0) {  // a quadratic, or a line
        float a = 3 * (ax * bx + ay * by);
        float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
        float c = mx * ax + my * ay;
        if (a == 0.0) {
            if (b != 0.0) res[num++] = -c / b;
        } else {
            float discriminant = b * b - 4 * a * c;
            if (discriminant >= 0) {
                float root = (float)sqrt(discriminant);
                res[0] = (-b - root) / (2 * a);
                res[1] = (-b + root) / (2 * a);
                num = 2;
            }
        }
    } else {
        float b = 3 * (ax * bx + ay * by) * aInv;
        float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * aInv;
        float d = (mx * ax + my * ay) * aInv;
        num = solveCubic(b, c, d, res);
    }
    float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
    if (dist2 < minDist * minDist) minDist = (float)sqrt(dist2);
    for (int k = 0; k < num; ++k) {
        if (!(res[k] >= 0.0f && res[k] <= 1.0f)) continue;
        float t = res[k], it = 1.0f - t;
        float px = it * it * x0 + 2 * t * it * x1 + t * t * x2;
        float py = it * it * y0 + 2 * t * it * y1 + t * t * y2;
        dist2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
        if (dist2 < minDist * minDist) minDist = (float)sqrt(dist2);
    }
    return minDist;
}

// Pixels are measured in square cells of this many on a side, each against only the pieces that can
// hold the nearest point for one of its pixels.
constexpr int kCell = 4;
// Keeps rounding in the bounds below from ever leaving out a piece that matters.
constexpr float kMargin = 0.01f;

bool isPiece(const Outline& o, int i) {
    return (o.verts[i].type == STBTT_vline && o.precompute[i] != 0.0f) || o.verts[i].type == STBTT_vcurve;
}

// The square of a distance from (px, py) to some point of piece i: never below the distance to it.
float squareToSomePoint(const Outline& o, int i, float px, float py) {
    auto to = [&](float x, float y) { return (x - px) * (x - px) + (y - py) * (y - py); };
    float x0 = o.x[i], y0 = o.y[i], x2 = o.x[i - 1], y2 = o.y[i - 1];
    if (o.verts[i].type == STBTT_vcurve)
        return std::min({to(x0, y0), to(x2, y2), to((x0 + 2 * o.cx[i] + x2) / 4, (y0 + 2 * o.cy[i] + y2) / 4)});
    float dx = x2 - x0, dy = y2 - y0;
    float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return to(x0 + t * dx, y0 + t * dy);
}

float squareToBounds(const Outline& o, int i, float px, float py) {
    float dx = std::max({o.left[i] - px, px - o.right[i], 0.0f});
    float dy = std::max({o.low[i] - py, py - o.high[i], 0.0f});
    return dx * dx + dy * dy;
}

// The pieces that can hold the nearest point of the outline for a pixel within `spread` of
// (cx, cy), when that point is nearer than `reach`.
void cellPieces(const Outline& o, float cx, float cy, float spread, float reach, std::vector<int>& out) {
    float some = reach * reach;
    for (int i = 1; i < o.count; ++i)
        if (isPiece(o, i)) some = std::min(some, squareToSomePoint(o, i, cx, cy));
    float within = std::min(std::sqrt(some) + 2 * spread, reach + spread) + kMargin;
    out.clear();
    for (int i = 1; i < o.count; ++i)
        if (isPiece(o, i) && squareToBounds(o, i, cx, cy) <= within * within) out.push_back(i);
}

// Where a row's ray (along x, at one height) meets a piece: the piece counts for a pixel at x (font
// units) when x > past and the meeting lies left of x, by `sign`, the piece's direction there.
struct Crossing {
    float past;
    bool onLine;
    float at;              // a line's meeting
    float q0d, bend, lean;  // a curve's: it lies left of x when (q0d - x) + bend + lean < 0
    int sign;
};

void addLineCrossing(int x0, int y0, int x1, int y1, float y, std::vector<Crossing>& out) {
    if (!(y > std::min(y0, y1) && y < std::max(y0, y1))) return;
    float at = (y - y0) / (y1 - y0) * (x1 - x0) + x0;
    out.push_back({float(std::min(x0, x1)), true, at, 0, 0, 0, y0 < y1 ? 1 : -1});
}

// The curve q0 q1 q2 (font units) against the ray at height y.
void addCurveCrossings(const float q0[2], const float q1[2], const float q2[2], float past, float y,
                       std::vector<Crossing>& out) {
    float ray[2] = {1, 0};
    float q0perp = q0[1] * ray[0] - q0[0] * ray[1];
    float q1perp = q1[1] * ray[0] - q1[0] * ray[1];
    float q2perp = q2[1] * ray[0] - q2[0] * ray[1];
    float a = q0perp - 2 * q1perp + q2perp;
    float b = q1perp - q0perp;
    float c = q0perp - y;
    float s[2] = {0., 0.};
    int num = 0;
    if (a != 0.0) {
        float discr = b * b - a * c;
        if (discr > 0.0) {
            float rcpna = -1 / a;
            float d = (float)sqrt(discr);
            s[0] = (b + d) * rcpna;
            s[1] = (b - d) * rcpna;
            if (s[0] >= 0.0 && s[0] <= 1.0) num = 1;
            if (d > 0.0 && s[1] >= 0.0 && s[1] <= 1.0) {
                if (num == 0) s[0] = s[1];
                ++num;
            }
        }
    } else {
        s[0] = c / (-2 * b);
        if (s[0] >= 0.0 && s[0] <= 1.0) num = 1;
    }
    float q0d = q0[0], q10d = q1[0] - q0d, q20d = q2[0] - q0d;
    for (int k = 0; k < num; ++k)
        out.push_back({past, false, 0, q0d, s[k] * (2.0f - 2.0f * s[k]) * q10d, s[k] * s[k] * q20d,
                       a * s[k] + b < 0 ? -1 : 1});
}

// Every piece's meetings with the ray at height y (font units), kept off the vertices.
void rowCrossings(const stbtt_vertex* v, int count, float y, std::vector<Crossing>& out) {
    out.clear();
    for (int i = 1; i < count; ++i) {
        if (v[i].type == STBTT_vline) addLineCrossing(v[i - 1].x, v[i - 1].y, v[i].x, v[i].y, y, out);
        if (v[i].type != STBTT_vcurve) continue;
        int x0 = v[i - 1].x, y0 = v[i - 1].y, x1 = v[i].cx, y1 = v[i].cy, x2 = v[i].x, y2 = v[i].y;
        if (!(y > std::min({y0, y1, y2}) && y < std::max({y0, y1, y2}))) continue;
        float past = float(std::min({x0, x1, x2}));
        float q0[2] = {float(x0), float(y0)}, q1[2] = {float(x1), float(y1)}, q2[2] = {float(x2), float(y2)};
        bool flat = (q0[0] == q1[0] && q0[1] == q1[1]) || (q1[0] == q2[0] && q1[1] == q2[1]);
        size_t before = out.size();
        if (flat) addLineCrossing(x0, y0, x2, y2, y, out);
        else addCurveCrossings(q0, q1, q2, past, y, out);
        // A flat curve's line still needs the pixel past the curve's own leftmost point.
        for (size_t k = before; k < out.size(); ++k) out[k].past = std::max(out[k].past, past);
    }
}

// Zero outside the glyph.
int windingAt(const std::vector<Crossing>& row, float x) {
    int winding = 0;
    for (const Crossing& c : row) {
        if (!(x > c.past)) continue;
        bool left = c.onLine ? c.at < x : (c.q0d - x) + c.bend + c.lean < 0;
        if (left) winding += c.sign;
    }
    return winding;
}

}  // namespace

GlyphField glyphField(const stbtt_fontinfo& font, float scale, int glyph, int padding, uint8_t edge, float perPixel) {
    GlyphField field;
    int ix0, iy0, ix1, iy1;
    stbtt_GetGlyphBitmapBoxSubpixel(&font, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    if (ix0 == ix1 || iy0 == iy1) return field;
    ix0 -= padding, iy0 -= padding, ix1 += padding, iy1 += padding;
    field.width = ix1 - ix0, field.height = iy1 - iy0;
    field.left = ix0, field.top = iy0;
    field.values.resize(size_t(field.width) * size_t(field.height));

    float scaleX = scale, scaleY = -scale;  // bitmaps run downward
    Outline o = outlineOf(font, glyph, scaleX, scaleY);
    // Past this distance every value is clamped to 0 or 255 whatever is nearest.
    float reach = float(std::max<int>(edge, 255 - edge) + 2) / perPixel;
    std::vector<std::vector<int>> cells(size_t(field.width + kCell - 1) / kCell);
    std::vector<Crossing> crossed;
    const float spread = float(kCell - 1) * 0.5f * std::sqrt(2.0f) + kMargin;
    for (int y = iy0; y < iy1; ++y) {
        float sy = (float)y + 0.5f;
        if ((y - iy0) % kCell == 0)
            for (size_t c = 0; c < cells.size(); ++c)
                cellPieces(o, float(ix0) + float(c * kCell) + kCell * 0.5f, float(y) + kCell * 0.5f, spread, reach, cells[c]);
        // The ray's height is kept off the outline's vertices, which all sit on whole units.
        float yg = sy / scaleY;
        float yFrac = (float)fmod(yg, 1.0f);
        float rayY = yFrac < 0.01f ? yg + 0.01f : yFrac > 0.99f ? yg - 0.01f : yg;
        rowCrossings(o.verts, o.count, rayY, crossed);
        for (int x = ix0; x < ix1; ++x) {
            float sx = (float)x + 0.5f;
            float xg = sx / scaleX;
            int winding = windingAt(crossed, xg);
            float minDist = 999999.0f;
            for (int i : cells[size_t(x - ix0) / kCell]) minDist = nearer(o, i, sx, sy, minDist);
            if (winding == 0) minDist = -minDist;
            float val = edge + perPixel * minDist;
            val = val < 0 ? 0 : val > 255 ? 255 : val;
            field.values[size_t(y - iy0) * size_t(field.width) + size_t(x - ix0)] = (unsigned char)val;
        }
    }
    stbtt_FreeShape(&font, o.verts);
    return field;
}

namespace {

// An entry: the codepoint, width, height, left and top (four bytes each, low byte first), then
// each value less its guess from the values left of it, above it and above left.
constexpr size_t kHeader = 20;

void putWord(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

uint32_t wordAt(std::string_view in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(in[at + size_t(i)])) << (8 * i);
    return v;
}

// A field's slopes are nearly even, so the plane through three neighbours guesses a value well.
uint8_t guess(const GlyphField& f, size_t at) {
    auto w = size_t(f.width);
    bool left = at % w != 0, up = at >= w;
    int l = left ? f.values[at - 1] : 0, u = up ? f.values[at - w] : 0, ul = left && up ? f.values[at - w - 1] : 0;
    return uint8_t(std::clamp(l + u - ul, 0, 255));
}

}  // namespace

std::vector<uint32_t> codepoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(s[i + k]);
            ok = ok && (n >> 6) == 2;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::string packGlyphFields(const std::map<uint32_t, GlyphField>& fields) {
    std::string out;
    for (const auto& [cp, f] : fields) {
        for (uint32_t v : {cp, uint32_t(f.width), uint32_t(f.height), uint32_t(f.left), uint32_t(f.top)})
            putWord(out, v);
        for (size_t at = 0; at < f.values.size(); ++at) out.push_back(char(f.values[at] - guess(f, at)));
    }
    return out;
}

std::map<uint32_t, GlyphField> unpackGlyphFields(std::string_view in) {
    std::map<uint32_t, GlyphField> fields;
    for (size_t at = 0; at + kHeader <= in.size();) {
        GlyphField f;
        uint32_t cp = wordAt(in, at), w = wordAt(in, at + 4), h = wordAt(in, at + 8);
        f.left = int(int32_t(wordAt(in, at + 12)));
        f.top = int(int32_t(wordAt(in, at + 16)));
        at += kHeader;
        if (w > 4096 || h > 4096 || size_t(w) * h > in.size() - at) break;
        f.width = int(w);
        f.height = int(h);
        f.values.resize(size_t(w) * h);
        for (size_t i = 0; i < f.values.size(); ++i) f.values[i] = uint8_t(uint8_t(in[at + i]) + guess(f, i));
        at += f.values.size();
        fields[cp] = std::move(f);
    }
    return fields;
}

}  // namespace pd::render

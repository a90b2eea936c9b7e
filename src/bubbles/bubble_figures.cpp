/*
 * Turns a wave size into a list of bubble placements without touching the scene. layoutFor picks
 * the figure for a size, squareTable builds the grid a square needs, and layFigure passes the size
 * to the matching builder. The builders are pure functions of their arguments, so the same size
 * gives the same figure. Sizes no row lists are scattered, or laid as a ring from 101 up.
 */
#include "bubbles/bubble_figures.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pd::figures {

namespace {

struct Row {
    Layout layout;
    std::initializer_list<int> sizes;
    const char* squareName;
};

// The sizes must stay distinct across rows, since the first row holding a size wins. A squareName
// has to match a name in kSquares exactly, or the square gets an empty table and no bubbles.
const Row kRows[] = {
    {Layout::Square, {36}, "квадрат6х6"},
    {Layout::Square, {64}, "квадрат8х8"},
    {Layout::Square, {81}, "квадрат9х9"},
    {Layout::Ring, {24, 49, 74}, nullptr},
    {Layout::FiveCircles, {40, 70, 80, 90, 100}, nullptr},
    {Layout::Leaves, {42, 56, 63, 77, 98}, nullptr},
    {Layout::Flakes, {48, 60, 72, 84, 96}, nullptr},
    {Layout::Triangle, {6, 28, 45, 55, 66, 78, 91}, nullptr},
    {Layout::Spiral, {32, 43, 54, 65, 76, 87}, nullptr},
};
constexpr int kFullRingFrom = 101;

struct SquareFigure {
    const char* name;
    int side;
    float offset, spacing;
};
// The offset is half of side minus one, which centres the grid: for side 6, columns run from (0 -
// 2.5) * 6.5 = -16.25 to 16.25. The spacing serves as the bubble's scale too.
const SquareFigure kSquares[] = {
    {"квадрат6х6", 6, 2.5f, 6.5f},
    {"квадрат8х8", 8, 3.5f, 5.5f},
    {"квадрат9х9", 9, 4.f, 5.f},
};

// For index 3, kind "_round_" and n 24 this gives "3_round_24_figure_(Bubs)". The marker has to
// contain "(Bubs)", which the target names are worked out from.
std::string figureLabel(int index, const char* kind, int n, const char* marker = "(Bubs)") {
    return std::to_string(index) + kind + std::to_string(n) + "_figure_" + marker;
}

std::vector<FigureBubble> square(int n, const SquareTable& t) {
    std::vector<FigureBubble> out;
    // Capped by the table, so a short or empty table gives fewer bubbles instead of a read past
    // its end.
    int count = std::min<int>(n, static_cast<int>(t.scale.size()));
    for (int k = 1; k <= count; ++k)
        out.push_back({true, false, {t.x[k - 1], 0, t.y[k - 1]}, std::nullopt, t.scale[k - 1],
                       figureLabel(k - 1, "_round_", n, "((Bubs))")});
    return out;
}

struct RingShape {
    float radius, scale, step;
};
// The three listed sizes step by 360 / (n + 1), which leaves a gap of one place at angle 0: 24
// bubbles at 14.4 degrees end at 345.6. Other sizes close the circle, and their bubbles shrink as
// n grows: 101 gives a scale of 360 / 121, about 2.98.
RingShape ringShape(int n) {
    if (n == 24) return {22, 8, 14.4f};
    if (n == 49) return {24, 6, 7.2f};
    if (n == 74) return {27, 5, 4.8f};
    return {29, 360.f / static_cast<float>(n + 20), 360.f / static_cast<float>(n)};
}

std::vector<FigureBubble> ring(int n) {
    RingShape r = ringShape(n);
    std::vector<FigureBubble> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({false, true, {r.radius, 0, 0}, r.step * static_cast<float>(i), r.scale,
                       figureLabel(i, "_round_", n)});
    return out;
}

// Five circles of n / 5 bubbles at radii 6 to 30. For n = 40 that is 8 a circle, 45 degrees apart,
// with scale 4.5 on the inner circle and 22.5 on the outer. Bubbles of one circle share a label,
// which holds only the circle's number.
std::vector<FigureBubble> fiveCircles(int n) {
    std::vector<FigureBubble> out;
    float fn = static_cast<float>(n);
    for (int g = 1; g <= 5; ++g)
        for (int l = 0; l < n / 5; ++l)
            out.push_back({true, false, {static_cast<float>(6 * g), 0, 0}, static_cast<float>(l * 360 * 5) / fn,
                           (static_cast<float>(g * 360) / fn) * 0.5f, figureLabel(g - 1, "_5circle_", n)});
    return out;
}

// Radius and scale grow with g while the angle makes four full rounds. For n = 42 the step is
// about 34.3 degrees, and the scale rises from about 5.2 to 15.
std::vector<FigureBubble> leaves(int n) {
    std::vector<FigureBubble> out;
    float fn = static_cast<float>(n);
    for (int g = 1; g <= n; ++g)
        out.push_back({true, false, {(30.f / fn) * static_cast<float>(g + 1), 0, 0},
                       static_cast<float>(g * 1440) / fn, (static_cast<float>(g + g) / fn + 1.f) * 5.f,
                       figureLabel(g - 1, "_7leaves_", n)});
    return out;
}

float spiralStart(int n) {
    if (n == 65) return 90;
    if (n == 76) return 180;
    if (n == 87) return 270;
    return 0;
}

// The angle adds up from bubble to bubble, so the order of the loop matters. As x shrinks to 0 the
// steps widen: for n = 87, y is 3, the first step is about 5.8 degrees and the last 90. y is the
// scale as well.
std::vector<FigureBubble> spiral(int n) {
    std::vector<FigureBubble> out;
    float fn = static_cast<float>(n);
    float alpha = spiralStart(n);
    float y = (87.f / fn) * 3.f;
    for (int m = 1; m <= n; ++m) {
        float x = (1.f - static_cast<float>(m) / fn) * 30.f;
        alpha = alpha + std::atan2(y, x) * kRadToDeg;
        out.push_back({true, false, {x, 0, 0}, alpha, y, figureLabel(m - 1, "_7leaves_", n)});
    }
    return out;
}

std::vector<FigureBubble> flakes(int n) {
    std::vector<FigureBubble> out;
    int q = n / 12;
    // Below 12 there is no full ring, and the division that follows would be by zero.
    if (q < 1) return out;
    // Whole-number division: n = 48 gives 4 rings and t = 7, so radii 7, 14, 21 and 28, with scale
    // 7.
    int t = 30 / q;
    for (int h = 1; h <= q; ++h)
        for (int l = 0; l < 12; ++l)
            out.push_back({true, false, {static_cast<float>(h * t), 0, 0}, 30.f * static_cast<float>(l),
                           static_cast<float>(t), figureLabel(h - 1, "_flakes_", n)});
    return out;
}

// Finds the k whose rows of 1 to k bubbles add up to n, such as 7 for 28; 0 means n fills no
// triangle.
int triangleSide(int n) {
    for (int k = 1; k <= 55; ++k)
        if (k * (k + 1) / 2 == n) return k;
    return 0;
}

// Row u holds u bubbles. For n = 6, k is 3, e is 10 and c is 1, so the rows lie at x = -16, 0 and
// 16, and the last row's bubbles at z = 14, -2 and -18, all with scale 12.
std::vector<FigureBubble> triangle(int n) {
    std::vector<FigureBubble> out;
    int k = triangleSide(n);
    if (k == 0) return out;
    float e = 30.f / static_cast<float>(k);
    // The division is of whole numbers, so c goes up by one at each multiple of 30: 1 for 28, 2
    // for 45, 4 for 91.
    float c = static_cast<float>(n / 30 + 1);
    for (int u = 1; u <= k; ++u) {
        float fu = static_cast<float>(u);
        float x = (e * fu + e * static_cast<float>(-k) * 0.5f - e * c * 0.5f) * 1.6f;
        for (int j = 0; j < u; ++j) {
            float z = e * (fu * 0.5f - static_cast<float>(j)) * 1.6f - e;
            out.push_back({false, false, {x, 0, z}, std::nullopt, e + 2.f,
                           std::to_string(u) + "_" + std::to_string(j) + "_triangle_" + std::to_string(k) +
                               "_figure_(Bubs)"});
        }
    }
    return out;
}

}  // namespace

// 28 gives a triangle, 29 is in no row and falls to the default Scatter, and 101 or more gives a
// ring.
Choice layoutFor(int n) {
    for (const Row& row : kRows)
        if (std::find(row.sizes.begin(), row.sizes.end(), n) != row.sizes.end()) return {row.layout, row.squareName};
    if (n >= kFullRingFrom) return {Layout::Ring, nullptr};
    return {};
}

SquareTable squareTable(const std::string& name) {
    SquareTable t;
    for (const SquareFigure& f : kSquares) {
        if (name != f.name) continue;
        for (int r = 0; r < f.side; ++r)
            for (int q = 0; q < f.side; ++q) {
                t.scale.push_back(f.spacing);
                t.x.push_back((static_cast<float>(q) - f.offset) * f.spacing);
                t.y.push_back((static_cast<float>(r) - f.offset) * f.spacing);
            }
    }
    return t;
}

std::vector<FigureBubble> layFigure(Layout layout, int n, const SquareTable& squareTableIn) {
    switch (layout) {
        case Layout::Square: return square(n, squareTableIn);
        case Layout::Ring: return ring(n);
        case Layout::FiveCircles: return fiveCircles(n);
        case Layout::Leaves: return leaves(n);
        case Layout::Flakes: return flakes(n);
        case Layout::Triangle: return triangle(n);
        case Layout::Spiral: return spiral(n);
        case Layout::Scatter: break;
    }
    return {};
}

}  // namespace pd::figures

#pragma once
// The figures some waves are laid out in, by wave size: where each bubble goes, how large it
// is and what it is called. All in 32-bit float, as the figures were designed.
#include <optional>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace pd::figures {

enum class Layout { Square, Ring, FiveCircles, Leaves, Flakes, Triangle, Spiral, Scatter };

struct Choice {
    Layout layout = Layout::Scatter;
    const char* squareName = nullptr;  // the square figure's table, for squares only
};
Choice layoutFor(int n);

// The figure tables of a square: one entry per bubble, row by row.
struct SquareTable {
    std::vector<float> x, y, scale;
};
// Empty for a name that is no square figure.
SquareTable squareTable(const std::string& name);

// One bubble of a figure: spawned at the arena offset or at the field centre, optionally
// turned in place about the left axis by a random whole angle, moved along its own axes,
// turned about the vertical through the field centre, then scaled.
struct FigureBubble {
    bool atArena = false;
    bool tilted = false;
    Vec3 move{};
    std::optional<float> turn;
    float scale = 1;
    std::string label;  // its name after the template and wave size, "(Bubs)" marker included
};

// The n bubbles of a pattern wave; `square` is used by the square layout only.
std::vector<FigureBubble> layFigure(Layout layout, int n, const SquareTable& square);

}  // namespace pd::figures

// Pattern waves: every size of the layout table gives its figure, with the figure's places,
// sizes and names, and no targets.
#include <cmath>
#include <map>

#include "bubble_field_fixture.h"
#include "bubbles/bubble_scene.h"

namespace pd::testing {
namespace {

// Measures bubbles from the centre of the arena, so the expected places can be written as plain
// offsets. Sizes are read from the x scale alone.
struct BubbleFigures : BubbleFieldTest {
    Vec3 offset(GameObject& o) { return o.transform().position() - centre(); }
    // Distance in the horizontal plane; height is left out and has to be checked separately.
    float radius(GameObject& o) { return std::hypot(offset(o).x, offset(o).z); }
    float scale(GameObject& o) { return o.transform().localScale().x; }
    // Places may differ by kTolerance, as they come from sums and turns of floats; the size must
    // match to within a few float roundings.
    void expectAt(GameObject& o, Vec3 d, float s) {
        Vec3 got = offset(o);
        EXPECT_NEAR(got.x, d.x, kTolerance) << o.name();
        EXPECT_NEAR(got.y, d.y, kTolerance) << o.name();
        EXPECT_NEAR(got.z, d.z, kTolerance) << o.name();
        EXPECT_FLOAT_EQ(scale(o), s) << o.name();
    }
};

struct FigureCase {
    int n;
    const char* kind;  // the part of every name after the index
};

TEST_F(BubbleFigures, EverySizeOfTheTableLaysOutItsFigure) {
    // The number in a kind is the wave's size, except for triangles, where it is the count of
    // rows: 7 rows hold 7 * 8 / 2 = 28 bubbles. The squares' double brackets still contain
    // "(Bubs)", which the fixture's search looks for.
    const FigureCase cases[] = {
        {36, "_round_36_figure_((Bubs))"}, {64, "_round_64_figure_((Bubs))"}, {81, "_round_81_figure_((Bubs))"},
        {24, "_round_24_figure_(Bubs)"},   {49, "_round_49_figure_(Bubs)"},   {74, "_round_74_figure_(Bubs)"},
        {40, "_5circle_40_figure_(Bubs)"}, {70, "_5circle_70_figure_(Bubs)"}, {80, "_5circle_80_figure_(Bubs)"},
        {90, "_5circle_90_figure_(Bubs)"}, {100, "_5circle_100_figure_(Bubs)"},
        {42, "_7leaves_42_figure_(Bubs)"}, {56, "_7leaves_56_figure_(Bubs)"}, {63, "_7leaves_63_figure_(Bubs)"},
        {77, "_7leaves_77_figure_(Bubs)"}, {98, "_7leaves_98_figure_(Bubs)"},
        {48, "_flakes_48_figure_(Bubs)"},  {60, "_flakes_60_figure_(Bubs)"},  {72, "_flakes_72_figure_(Bubs)"},
        {84, "_flakes_84_figure_(Bubs)"},  {96, "_flakes_96_figure_(Bubs)"},
        {6, "_triangle_3_figure_(Bubs)"},   {28, "_triangle_7_figure_(Bubs)"},  {45, "_triangle_9_figure_(Bubs)"},
        {55, "_triangle_10_figure_(Bubs)"}, {66, "_triangle_11_figure_(Bubs)"}, {78, "_triangle_12_figure_(Bubs)"},
        {91, "_triangle_13_figure_(Bubs)"},
        {32, "_7leaves_32_figure_(Bubs)"}, {43, "_7leaves_43_figure_(Bubs)"}, {54, "_7leaves_54_figure_(Bubs)"},
        {65, "_7leaves_65_figure_(Bubs)"}, {76, "_7leaves_76_figure_(Bubs)"}, {87, "_7leaves_87_figure_(Bubs)"},
        {101, "_round_101_figure_(Bubs)"}, {150, "_round_150_figure_(Bubs)"},
    };
    startGame();
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.n);
        // Jumps straight to the size by setting the counters, so the waves between two table
        // entries are not played.
        reachWave(c.n);
        auto figure = wave(c.n);
        ASSERT_EQ(figure.size(), static_cast<size_t>(c.n));
        for (GameObject* b : figure) {
            EXPECT_NE(b->name().find(c.kind), std::string::npos) << b->name();
            EXPECT_EQ(b->parent(), &need("SpherePound"));
            EXPECT_EQ(targetOf(pd::bubbles::withoutBubs(b->name())), nullptr) << b->name();
            EXPECT_NEAR(offset(*b).y, 0, kTolerance);
            // The leaves' spiral ends at 30 + 30/n, every other figure within 30.
            EXPECT_LE(radius(*b), 30 + 30.f / c.n + kTolerance) << b->name();
        }
    }
}

TEST_F(BubbleFigures, SquaresAreGridsAroundTheCentre) {
    startGame();
    reachWave(36);
    auto square = wave(36);
    ASSERT_EQ(square.size(), 36u);
    // Bubbles are created row by row: r moves along z and q along x, so row 1, column 2 is index
    // 8.
    for (int r = 0; r < 6; ++r)
        for (int q = 0; q < 6; ++q) {
            GameObject& b = *square[r * 6 + q];
            EXPECT_EQ(b.name(), "Bubble_36_" + std::to_string(r * 6 + q) + "_round_36_figure_((Bubs))");
            // 2.5 is the middle of the indices 0 to 5, which centres the grid: q = 0 gives -2.5 *
            // 6.5 = -16.25 and q = 5 gives +16.25.
            expectAt(b, {(q - 2.5f) * 6.5f, 0, (r - 2.5f) * 6.5f}, 6.5f);
        }
    expectAt(*square[0], {-16.25f, 0, -16.25f}, 6.5f);
    expectAt(*square[35], {16.25f, 0, 16.25f}, 6.5f);
    reachWave(81);
    // Index 40 is row 4, column 4 of a 9 by 9 grid (4 * 9 + 4), so it sits exactly on the centre.
    expectAt(*wave(81)[40], {0, 0, 0}, 5);
    EXPECT_EQ(wave(81)[40]->name(), "Bubble_81_40_round_81_figure_((Bubs))");
}

TEST_F(BubbleFigures, RingsLeaveOneSlotFreeUpToAHundredAndFillThemAllAfter) {
    startGame();
    reachWave(24);
    auto ring = wave(24);
    // Names and angles count from 1, the vector from 0.
    for (int i = 1; i <= 24; ++i) {
        GameObject& b = *ring[i - 1];
        EXPECT_EQ(b.name(), "Bubble_24_" + std::to_string(i) + "_round_24_figure_(Bubs)");
        // 14.4 degrees is 360 / 25: 24 bubbles share 25 slots, and the last stands at 345.6
        // degrees, leaving the slot on +x free.
        float a = 14.4f * i * kDegToRad;
        // A turn of a about the vertical takes +x toward -z.
        expectAt(b, {22 * std::cos(a), 0, -22 * std::sin(a)}, 8);
    }
    reachWave(120);
    auto full = wave(120);
    ASSERT_EQ(full.size(), 120u);
    for (GameObject* b : full) {
        EXPECT_NEAR(radius(*b), 29, kTolerance);
        EXPECT_FLOAT_EQ(scale(*b), 360.f / 140.f);
    }
    // With 120 bubbles the step is 360 / 120 = 3 degrees, so the last one comes round to 360 and
    // fills the slot on +x that the smaller ring leaves open.
    expectAt(*full[119], {29, 0, 0}, 360.f / 140.f);
}

TEST_F(BubbleFigures, CirclesFlakesTrianglesAndSpirals) {
    startGame();
    reachWave(40);
    auto circles = wave(40);
    // Bubbles of one circle share a name, so 40 bubbles give five names with eight bubbles under
    // each.
    std::map<std::string, int> perCircle;
    for (GameObject* b : circles) ++perCircle[b->name()];
    EXPECT_EQ(perCircle.size(), 5u);
    for (auto& [name, count] : perCircle) EXPECT_EQ(count, 8) << name;
    for (int g = 1; g <= 5; ++g) {
        GameObject& first = *circles[(g - 1) * 8];
        // Circle g starts on +x at 6g, and its size grows with g: 40 bubbles give 9g / 2, from 4.5
        // on the first circle to 22.5 on the fifth.
        expectAt(first, {6.f * g, 0, 0}, (g * 360.f / 40.f) * 0.5f);
    }
    EXPECT_FLOAT_EQ(scale(*circles[0]), 4.5f);
    EXPECT_FLOAT_EQ(scale(*circles[39]), 22.5f);

    reachWave(48);
    auto flakes = wave(48);
    // Four rings of twelve at radii 7, 14, 21 and 28. The index in the name is the ring's, counted
    // from 0, and its twelve bubbles share it.
    for (int h = 1; h <= 4; ++h)
        for (int l = 0; l < 12; ++l) {
            GameObject& b = *flakes[(h - 1) * 12 + l];
            EXPECT_NEAR(radius(b), 7.f * h, kTolerance);
            EXPECT_FLOAT_EQ(scale(b), 7);
            EXPECT_EQ(b.name(), "Bubble_48_" + std::to_string(h - 1) + "_flakes_48_figure_(Bubs)");
        }

    reachWave(6);
    auto tri = wave(6);
    // Row n holds n bubbles, 16 apart in z and centred on z = -2, with the rows at x = -16, 0 and
    // 16. Row 2 therefore lies at 6 and -10. The names give the row from 1 and the place in it
    // from 0.
    const Vec3 places[] = {{-16, 0, -2}, {0, 0, 6}, {0, 0, -10}, {16, 0, 14}, {16, 0, -2}, {16, 0, -18}};
    const char* names[] = {"1_0", "2_0", "2_1", "3_0", "3_1", "3_2"};
    for (int i = 0; i < 6; ++i) {
        expectAt(*tri[i], places[i], 12);
        EXPECT_EQ(tri[i]->name(), std::string("Bubble_6_") + names[i] + "_triangle_3_figure_(Bubs)");
    }

    reachWave(32);
    auto spiral = wave(32);
    // The size shrinks as the wave grows: 3 * 87 / 32 is about 8.16 here, and would be 3 for a
    // wave of 87.
    float y = 3 * 87.f / 32.f;
    for (GameObject* b : spiral) EXPECT_FLOAT_EQ(scale(*b), y);
    // The spiral runs inwards in creation order: the first bubble stands at 30 * 31 / 32, about
    // 29.06, and the last on the centre.
    EXPECT_NEAR(radius(*spiral[0]), 30.f * 31 / 32, kTolerance);
    EXPECT_NEAR(radius(*spiral[31]), 0, kTolerance);
    // The first turn is the angle whose tangent is size over radius: 8.16 / 29.06 gives about 15.7
    // degrees, turned from +x toward -z as in the rings.
    float a = std::atan2(y, 30.f * 31 / 32);
    expectAt(*spiral[0], {30.f * 31 / 32 * std::cos(a), 0, -30.f * 31 / 32 * std::sin(a)}, y);
    EXPECT_EQ(spiral[31]->name(), "Bubble_32_31_7leaves_32_figure_(Bubs)");
}

}  // namespace
}  // namespace pd::testing

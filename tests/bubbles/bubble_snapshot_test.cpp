// The bubble snapshot text: its exact form, and how damaged text reads back.
#include <gtest/gtest.h>

#include "bubbles/bubble_snapshot.h"

namespace pd::snapshot {
namespace {

TEST(BubbleSnapshot, FloatsAreShortestRoundTripWithAPoint) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{8.f, "8"}, {21.5f, "21.5"}, {-4.25f, "-4.25"}, {0.1f, "0.1"}, {463.75f, "463.75"},
                 {1.f / 3.f, "0.33333334"}, {0.f, "0"}};
    // Both directions are checked for each row: the exact text, and that the text reads back as
    // the same float. The comparison is exact, not near, which is why 1/3 needs eight digits.
    for (const Case& c : cases) {
        EXPECT_EQ(formatFloat(c.value), c.text);
        EXPECT_EQ(parseFloat(formatFloat(c.value)), c.value);
    }
    for (float f : {480.123456f, 1e-7f, 3.4e38f, -0.0001234f}) EXPECT_EQ(parseFloat(formatFloat(f)), f);
}

TEST(BubbleSnapshot, ReadsEitherDecimalSeparatorAndRejectsTheRest) {
    EXPECT_EQ(parseFloat("21,5"), 21.5f);
    EXPECT_EQ(parseFloat("-4.25"), -4.25f);
    for (const char* bad : {"", "abc", "1.2.3", "1,2,3", "12x", " 12", "nan", "inf", "1e999", "-", "."})
        EXPECT_FALSE(parseFloat(bad).has_value()) << bad;
}

TEST(BubbleSnapshot, RecordsGoInFrontOfEarlierOnes) {
    // The scan order is 10, then 21.5. The expected text starts with 21.5 because each later
    // record goes in front.
    std::vector<BubbleRecord> scanned = {{10, 6.5f, {0, 12, 10}}, {21.5f, 8, {3, 12, -4.25f}}};
    EXPECT_EQ(formatSnapshot(scanned), "21.5 8 3#12#-4.25# _10 6.5 0#12#10# _");
    EXPECT_EQ(formatSnapshot({}), "");
}

TEST(BubbleSnapshot, ParsesOneEntryPerItemWithTheEmptyTail) {
    // The text ends in a separator, so splitting at '_' gives two records and an empty third item.
    // The second scale is written 6,5 to cover a comma inside a record.
    auto records = parseSnapshot("21.5 8 3#12#-4.25# _10 6,5 0#12#10# _");
    ASSERT_EQ(records.size(), 3u);
    ASSERT_TRUE(records[0] && records[1]);
    EXPECT_EQ(records[0]->distance, 21.5f);
    EXPECT_EQ(records[0]->scale, 8.f);
    EXPECT_EQ(records[0]->position, (Vec3{3, 12, -4.25f}));
    EXPECT_EQ(records[1]->scale, 6.5f);
    EXPECT_EQ(records[1]->position, (Vec3{0, 12, 10}));
    EXPECT_FALSE(records[2]);
}

TEST(BubbleSnapshot, DamagedItemsReadAsNothing) {
    // Split at '_' this gives eight items: a good record, an empty one, a scale that is not a
    // number, two coordinates, no coordinates, a plain word, a coordinate beyond float range, and
    // a good record without its tail.
    auto records = parseSnapshot("1 8 3#12#4# __1 x 3#12#4# _1 8 3#12# _1 8# _garbage_1 8 3#1e999#4# _1 2 3#4#5");
    ASSERT_EQ(records.size(), 8u);
    EXPECT_TRUE(records[0]);
    for (size_t i = 1; i < 7; ++i) EXPECT_FALSE(records[i]) << i;
    // The writer's last space and separator may be lost without losing the record.
    ASSERT_TRUE(records[7]);
    EXPECT_EQ(records[7]->position, (Vec3{3, 4, 5}));
    // Empty text still counts as one item, the empty one, so the size is 1 and not 0.
    EXPECT_EQ(parseSnapshot("").size(), 1u);
}

}  // namespace
}  // namespace pd::snapshot

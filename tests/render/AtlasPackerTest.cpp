#include "engine/sdl/AtlasPacker.h"
#include "engine/sdl/TextAtlas.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace engine;

namespace {

bool Overlap(const AtlasPacker::Box& a, const AtlasPacker::Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct PackCase {
    const char* name;
    int cell, gap;
};

class AtlasPackerTest : public testing::TestWithParam<PackCase> {};

// Texts of every size until the page is full: each box lies in the page on a multiple of the cell, holds its
// rectangle and its gap, and shares no pixel with another (a texture filtered from the page never mixes two
// texts).
TEST_P(AtlasPackerTest, BoxesStayApartOnTheirCellsUntilThePageIsFull) {
    const PackCase& c = GetParam();
    AtlasPacker packer(512, 512, c.cell, c.gap);
    std::mt19937 random(3);
    std::uniform_int_distribution<int> width(1, 200), height(1, 90);
    std::vector<AtlasPacker::Box> boxes;
    int refused = 0;
    while (refused < 20) {
        const int w = width(random), h = height(random);
        const std::optional<AtlasPacker::Box> box = packer.Place(w, h);
        if (!box) {
            ++refused;
            continue;
        }
        EXPECT_EQ(box->x % c.cell, 0);
        EXPECT_EQ(box->y % c.cell, 0);
        EXPECT_GE(box->width, w + c.gap);
        EXPECT_GE(box->height, h + c.gap);
        EXPECT_LE(box->x + box->width, 512);
        EXPECT_LE(box->y + box->height, 512);
        for (const AtlasPacker::Box& other : boxes) ASSERT_FALSE(Overlap(*box, other)) << "a box over another";
        boxes.push_back(*box);
    }
    EXPECT_GT(boxes.size(), 10u);
    EXPECT_EQ(packer.Count(), static_cast<int>(boxes.size()));
}

// A full page takes texts again where texts were given back, and once all are back it holds one as tall as
// the page's shelves were together.
TEST_P(AtlasPackerTest, GivenBackPlacesAreUsedAgain) {
    const PackCase& c = GetParam();
    AtlasPacker packer(256, 256, c.cell, c.gap);
    std::vector<AtlasPacker::Box> boxes;
    while (const std::optional<AtlasPacker::Box> box = packer.Place(40, 20)) boxes.push_back(*box);
    ASSERT_GT(boxes.size(), 4u);
    packer.Release(boxes[2]);
    const std::optional<AtlasPacker::Box> again = packer.Place(40, 20);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, boxes[2].x);
    EXPECT_EQ(again->y, boxes[2].y);
    EXPECT_FALSE(packer.Place(40, 20)) << "the page was full but for one place";
    boxes[2] = *again;
    for (const AtlasPacker::Box& box : boxes) packer.Release(box);
    EXPECT_EQ(packer.Count(), 0);
    EXPECT_TRUE(packer.Place(200, 256 - c.gap));
}

INSTANTIATE_TEST_SUITE_P(Pages, AtlasPackerTest,
                         testing::Values(PackCase{"ScreenTexts", 4, 2}, PackCase{"WorldTextsWithMipmaps", 32, 32}, PackCase{"Exact", 1, 0}),
                         [](const testing::TestParamInfo<PackCase>& info) { return info.param.name; });

// What no page can hold is refused, not placed over the page's edge.
TEST(AtlasPackerRefusals, EmptyAndOversizedRectanglesAreRefused) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{0, 10}, Case{10, 0}, Case{-5, 10}, Case{257, 10}, Case{10, 257}, Case{240, 10}}) {
        AtlasPacker packer(256, 256, 32, 32);
        EXPECT_FALSE(packer.Place(c.width, c.height)) << c.width << " × " << c.height;
        EXPECT_EQ(packer.Count(), 0);
    }
}

// Each texel of a smaller level is the rounded mean of the four under it, so a text's far levels keep its
// weight (a thin line turns grey, it does not vanish or break up).
TEST(TextAtlasLevels, HalfSizeIsTheRoundedMeanOfEachSquareOfFour) {
    const std::vector<uint8_t> pixels = {
        255, 255, 0,   0,   //
        255, 255, 0,   1,   //
        255, 0,   10,  20,  //
        0,   0,   30,  41,
    };
    const std::vector<uint8_t> half = TextAtlas::HalfSize(pixels, 4, 4);
    EXPECT_EQ(half, (std::vector<uint8_t>{255, 0, 64, 25}));
}

} // namespace

// The part of a picture that shows anything, found from its pixels.
#include <gtest/gtest.h>

#include <vector>

#include "assets/VisiblePart.hpp"

namespace {

// Runs VisiblePart on tiny pictures made in memory, without a window or a file. PartOf writes the
// listed alphas into an otherwise see-through picture and returns the rectangle found. One test
// compares it with a table of expected parts, the other covers pictures that give their whole
// area.
struct Texel {
    int x;
    int y;
    unsigned char alpha;
};

// An 8 x 6 RGBA picture, see-through but for the given texels.
Rectangle PartOf(const std::vector<Texel>& showing,
                 int format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
    constexpr int kWidth = 8, kHeight = 6;
    // White even where nothing shows, so only alpha can tell the texels apart.
    std::vector<Color> pixels(kWidth * kHeight, Color{255, 255, 255, 0});
    for (const Texel& t : showing) pixels[t.y * kWidth + t.x].a = t.alpha;
    // The image borrows the vector's memory and must not be unloaded, since the vector frees it.
    const Image image{pixels.data(), kWidth, kHeight, 1, format};
    return VisiblePart(image);
}

TEST(VisiblePart, HoldsEveryTexelThatShowsWithOneSeeThroughTexelAroundWithinThePicture) {
    struct Case {
        const char* what;
        std::vector<Texel> showing;
        Rectangle part;
    };
    // Two apart: columns 2 to 5 and rows 1 to 3 grow to 1 to 6 and 0 to 4, hence 6 x 5.
    const Case cases[] = {
        {"one texel in the middle", {{3, 2, 255}}, {2, 1, 3, 3}},
        {"the faintest texel counts", {{3, 2, 1}}, {2, 1, 3, 3}},
        {"two apart span both", {{2, 1, 255}, {5, 3, 90}}, {1, 0, 6, 5}},
        {"at the top-left corner", {{0, 0, 255}}, {0, 0, 2, 2}},
        {"at the bottom-right corner", {{7, 5, 255}}, {6, 4, 2, 2}},
        {"nothing shows: the whole picture", {}, {0, 0, 8, 6}},
    };
    for (const Case& c : cases) {
        const Rectangle part = PartOf(c.showing);
        EXPECT_EQ(part.x, c.part.x) << c.what;
        EXPECT_EQ(part.y, c.part.y) << c.what;
        EXPECT_EQ(part.width, c.part.width) << c.what;
        EXPECT_EQ(part.height, c.part.height) << c.what;
    }
}

TEST(VisiblePart, APictureItCannotReadGivesItsWholeArea) {
    // The same texel gives a 3 x 3 part in the RGBA format.
    const Rectangle otherFormat = PartOf({{3, 2, 255}}, PIXELFORMAT_UNCOMPRESSED_R8G8B8);
    EXPECT_EQ(otherFormat.width, 8.0f);
    EXPECT_EQ(otherFormat.height, 6.0f);
    const Rectangle unread = VisiblePart(Image{nullptr, 256, 128, 1, 0});
    EXPECT_EQ(unread.width, 256.0f);
    EXPECT_EQ(unread.height, 128.0f);
}

}  // namespace

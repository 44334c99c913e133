// The generated pictures: every one loads at the size it is made for, sprites that fly
// point up the picture, the bank frames roll the right way, tinted pictures are light,
// and clouds only veil what they cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AssetTestSupport.hpp"

namespace {

struct TextureCase {
    std::string file;
    int width;
    int height;
};

const TextureCase kTextureCases[] = {
    {"fighter1.png", 64, 64},
    {"fighter2.png", 64, 64},
    {"fighter3.png", 64, 64},
    {"missile.png", 64, 64},
    {"fighter_enemy.png", 64, 64},
    {"control.png", 640, 400},
    {"control_gamepad.png", 640, 400},
    {"target_cruiser.png", 256, 256},
    {"target_awacs.png", 256, 256},
    {"bullet.png", 32, 32},
    {"flare_particle.png", 64, 64},
    {"flare_ui.png", 64, 64},
    {"fighter_ui.png", 64, 64},
    {"button.png", 250, 50},
    {"logo.png", 800, 200},
    {"cloud1.png", 256, 256},
    {"cloud2.png", 256, 256},
    {"cloud3.png", 256, 256},
};

bool CornersAreTransparent(const Picture& picture) {
    const int right = picture.width - 1;
    const int bottom = picture.height - 1;
    return picture.At(0, 0).a == 0 && picture.At(right, 0).a == 0 && picture.At(0, bottom).a == 0 &&
           picture.At(right, bottom).a == 0;
}

bool SamePixels(const Picture& a, const Picture& b) {
    return a.pixels.size() == b.pixels.size() &&
           std::equal(a.pixels.begin(), a.pixels.end(), b.pixels.begin(), [](Color p, Color q) {
               return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
           });
}

float MeanLuminanceOfInk(const Picture& picture, int fromX, int toX) {
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = fromX; x < toX; ++x) {
            if (picture.At(x, y).a == 0) continue;
            sum += Luminance(picture.At(x, y));
            ++count;
        }
    }
    return count == 0 ? 0.0f : static_cast<float>(sum / count);
}

}  // namespace

// Every picture is drawn over the scene, so everything around its subject is see-through.
TEST(TextureAssets, EveryTextureLoadsAtItsSizeWithTransparentSurroundings) {
    ASSERT_EQ(std::size(kTextureCases), TextureFiles().size());
    for (const TextureCase& c : kTextureCases) {
        SCOPED_TRACE(c.file);
        const Picture picture = LoadPicture(c.file);
        ASSERT_GT(picture.width, 0) << "not loadable";
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_TRUE(CornersAreTransparent(picture));
        EXPECT_GT(MeanLuminanceOfInk(picture, 0, picture.width), 0.0f) << "nothing painted";
    }
}

// The game draws these at angle 0 for "up the screen": the nose (or the bow) is the
// topmost painted part and sits on the vertical centre line.
TEST(TextureAssets, FlyingSpritesPointUpThePicture) {
    for (const std::string file :
         {"fighter1.png", "fighter2.png", "fighter3.png", "missile.png", "fighter_enemy.png",
          "bullet.png", "target_cruiser.png", "target_awacs.png"}) {
        SCOPED_TRACE(file);
        const Picture picture = LoadPicture(file);
        ASSERT_GT(picture.width, 0);
        int top = -1, left = picture.width, right = -1;
        for (int y = 0; y < picture.height && top < 0; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.At(x, y).a == 0) continue;
                top = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        ASSERT_GE(top, 0);
        EXPECT_LT(top, picture.height / 4);
        EXPECT_NEAR((left + right + 1) / 2.0, picture.width / 2.0, picture.width * 0.05);
        EXPECT_LE(right - left + 1, picture.width / 6) << "the top is not a nose";
    }
}

// Level flight is symmetric; the bank frames show the plane rolled to its right, so its
// lowered right wing is the darker one (the game mirrors them for left turns).
TEST(TextureAssets, BankFramesRollThePlaneToItsRight) {
    const Picture level = LoadPicture("fighter1.png");
    ASSERT_GT(level.width, 0);
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width / 2; ++x) {
            const Color a = level.At(x, y);
            const Color b = level.At(level.width - 1 - x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
                << "level flight is lopsided at " << x << "," << y;
        }
    }
    for (const std::string file : {"fighter2.png", "fighter3.png"}) {
        SCOPED_TRACE(file);
        const Picture banked = LoadPicture(file);
        ASSERT_GT(banked.width, 0);
        const int middle = banked.width / 2;
        EXPECT_LT(MeanLuminanceOfInk(banked, middle, banked.width) + 10.0f,
                  MeanLuminanceOfInk(banked, 0, middle));
    }
}

// The game colours these by tinting: a dark tint for the life icons, a cream tint for the
// buttons, a pulsing alpha for the flare icon. Only light pictures take a tint's colour.
TEST(TextureAssets, TintedTexturesAreLightSoTheTintGivesTheirColour) {
    for (const std::string file : {"button.png", "fighter_ui.png", "flare_ui.png"}) {
        SCOPED_TRACE(file);
        const Picture picture = LoadPicture(file);
        ASSERT_GT(picture.width, 0);
        EXPECT_GE(MeanLuminanceOfInk(picture, 0, picture.width), 200.0f);
    }
}

// Clouds are drawn over planes and missiles: even their thickest part lets them show
// through, and the three clouds are different pictures.
TEST(TextureAssets, CloudsVeilWhatTheyCoverAndDifferFromEachOther) {
    std::vector<Picture> clouds;
    for (const std::string file : {"cloud1.png", "cloud2.png", "cloud3.png"}) {
        SCOPED_TRACE(file);
        clouds.push_back(LoadPicture(file));
        const Picture& cloud = clouds.back();
        ASSERT_GT(cloud.width, 0);
        int painted = 0, translucent = 0, maxAlpha = 0;
        for (const Color& pixel : cloud.pixels) {
            if (pixel.a == 0) continue;
            ++painted;
            translucent += pixel.a < 180 ? 1 : 0;
            maxAlpha = std::max<int>(maxAlpha, pixel.a);
        }
        EXPECT_GT(painted, cloud.width * cloud.height / 10) << "hardly any cloud";
        EXPECT_LE(maxAlpha, 210);
        EXPECT_GT(translucent, painted / 3);
    }
    EXPECT_FALSE(SamePixels(clouds[0], clouds[1]));
    EXPECT_FALSE(SamePixels(clouds[1], clouds[2]));
    EXPECT_FALSE(SamePixels(clouds[0], clouds[2]));
}

// The icon is painted once, large, from the fighter sprite the game flies, and each
// installed size is resampled from it so that edges stay smooth at 16 pixels too.
#include "Icons.hpp"

#include <cmath>

#include "Palette.hpp"
#include "Textures.hpp"

namespace {

constexpr int kMasterSize = 512;
constexpr int kCornerRadius = 96;
constexpr int kBorder = 16;
constexpr int kFighterUpscale = 5;  // the 64-pixel sprite to 320 pixels, most of the tile
constexpr int kFighterLift = 24;    // above the centre, leaving room for the contrails
constexpr int kTrailWidth = 14;
constexpr int kTrailOffset = 58;  // each wingtip trail's distance from the centre line
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Distance outside the rounded square (0 or less inside it).
float OutsideRoundedSquare(int x, int y, int inset) {
    const float low = static_cast<float>(inset + kCornerRadius);
    const float high = static_cast<float>(kMasterSize - 1 - inset - kCornerRadius);
    const float dx = std::fmax(std::fmax(low - x, x - high), 0.0f);
    const float dy = std::fmax(std::fmax(low - y, y - high), 0.0f);
    return std::hypot(dx, dy) - kCornerRadius;
}

// Sky from light at the top to deep blue at the bottom, ringed in ink.
void PaintSkyTile(Canvas& canvas) {
    for (int y = 0; y < kMasterSize; ++y) {
        const Color sky = palette::Mix(palette::kSky, palette::kBlue, y / float(kMasterSize - 1));
        for (int x = 0; x < kMasterSize; ++x) {
            if (OutsideRoundedSquare(x, y, 0) > 0.0f) continue;
            canvas.Set(x, y, OutsideRoundedSquare(x, y, kBorder) > 0.0f ? palette::kInk : sky);
        }
    }
}

// Two fading contrails from the wingtips down to the tile's lower edge.
void PaintContrails(Canvas& canvas, int fromY) {
    const int centre = kMasterSize / 2;
    for (int y = fromY; y < kMasterSize - kBorder; ++y) {
        const float fade = 1.0f - (y - fromY) / float(kMasterSize - kBorder - fromY);
        const Color trail = palette::WithAlpha(palette::kWhite, 0.7f * fade);
        for (int side : {-1, 1}) {
            const int x = centre + side * kTrailOffset - kTrailWidth / 2;
            for (int i = 0; i < kTrailWidth; ++i) {
                if (OutsideRoundedSquare(x + i, y, kBorder) <= 0.0f) canvas.Blend(x + i, y, trail);
            }
        }
    }
}

Canvas MakeMasterIcon() {
    Canvas canvas(kMasterSize, kMasterSize);
    PaintSkyTile(canvas);
    const Canvas fighter = MakeFighterLevel().Scaled(kFighterUpscale);
    const int left = (kMasterSize - fighter.Width()) / 2;
    const int top = (kMasterSize - fighter.Height()) / 2 - kFighterLift;
    PaintContrails(canvas, top + fighter.Height() * 3 / 4);
    canvas.Draw(fighter, left, top);
    return canvas;
}

Canvas Resampled(const Canvas& master, int size) {
    Image image = ImageCopy(master.AsImage());
    ImageResize(&image, size, size);
    Canvas canvas(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) canvas.Set(x, y, GetImageColor(image, x, y));
    }
    UnloadImage(image);
    return canvas;
}

}  // namespace

std::vector<IconAsset> MakeAppIcons() {
    const Canvas master = MakeMasterIcon();
    std::vector<IconAsset> icons;
    for (int size : kIconSizes) icons.push_back({size, Resampled(master, size)});
    return icons;
}

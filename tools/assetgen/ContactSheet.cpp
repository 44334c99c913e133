// Shelf layout of labelled tiles on a dark sheet.
#include "ContactSheet.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "Palette.hpp"

namespace {

// Lays the textures out on one sheet, each over a checkerboard with its name and size below.
// MakeContactSheet wraps each texture in a tile, LayOut places the tiles and finds the height, and
// only then is the sheet created and painted. Placing and painting rely on the same gaps and
// sizes, so a change to what a tile shows has to be made in both.
constexpr int kSheetWidth = 1600;
constexpr int kMargin = 16;
constexpr int kLabelGap = 4;
constexpr int kCheckerSize = 8;
constexpr int kSmallSprite = 64;  // sprites this size or smaller are also shown enlarged
constexpr int kEnlargement = 4;
constexpr Color kCheckerDark{96, 96, 104, 255};
constexpr Color kCheckerLight{150, 150, 160, 255};

struct Tile {
    // Points into the caller's list, so no picture is copied for its normal size.
    const TextureAsset* texture;
    std::optional<Canvas> enlarged;  // only for small sprites
    int x = 0, y = 0;
};

bool IsSmall(const Canvas& picture) {
    return picture.Width() <= kSmallSprite && picture.Height() <= kSmallSprite;
}

std::string LabelOf(const TextureAsset& texture) {
    return texture.fileName + " " + std::to_string(texture.picture.Width()) + "x" +
           std::to_string(texture.picture.Height());
}

int PicturesWidth(const Tile& tile) {
    // A picture 64 wide takes 64 + 4 + 256 = 324.
    const int enlarged = tile.enlarged ? tile.enlarged->Width() + kLabelGap : 0;
    return tile.texture->picture.Width() + enlarged;
}

int PicturesHeight(const Tile& tile) {
    return std::max(tile.texture->picture.Height(), tile.enlarged ? tile.enlarged->Height() : 0);
}

int TileWidth(const Tile& tile, const PixelFont& font) {
    // Under a narrow picture the label can be the wider part.
    return std::max(PicturesWidth(tile), font.MeasureWidth(LabelOf(*tile.texture)));
}

int TileHeight(const Tile& tile, const PixelFont& font) {
    return PicturesHeight(tile) + kLabelGap + font.LineHeight();
}

// Places the tiles left to right in rows; returns the height the sheet needs.
int LayOut(std::vector<Tile>& tiles, const PixelFont& font) {
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (Tile& tile : tiles) {
        // The first tile of a row is never wrapped, however wide, or it would leave an empty row
        // above. Otherwise the limit is 1600 - 16 = 1584: a tile 324 wide at x = 1300 would end at
        // 1624 and starts a new row.
        if (x > kMargin && x + TileWidth(tile, font) > kSheetWidth - kMargin) {
            x = kMargin;
            y += rowHeight + kMargin;
            rowHeight = 0;
        }
        tile.x = x;
        tile.y = y;
        x += TileWidth(tile, font) + kMargin;
        rowHeight = std::max(rowHeight, TileHeight(tile, font));
    }
    // The last row has not been added to y yet. With no tiles the result is 16 + 0 + 16 = 32.
    return y + rowHeight + kMargin;
}

void DrawOnChecker(Canvas& sheet, const Canvas& picture, int left, int top) {
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const bool dark = ((x / kCheckerSize) + (y / kCheckerSize)) % 2 == 0;
            sheet.Set(left + x, top + y, dark ? kCheckerDark : kCheckerLight);
        }
    }
    // Blended over the finished squares, so they show through wherever the picture is transparent.
    sheet.Draw(picture, left, top);
}

}  // namespace

Canvas MakeContactSheet(const std::vector<TextureAsset>& textures, const PixelFont& font) {
    std::vector<Tile> tiles;
    for (const TextureAsset& texture : textures) {
        Tile tile{&texture, std::nullopt};
        if (IsSmall(texture.picture)) tile.enlarged = texture.picture.Scaled(kEnlargement);
        tiles.push_back(std::move(tile));
    }
    // LayOut also writes each tile's position, so it has to run before the painting loop.
    Canvas sheet(kSheetWidth, LayOut(tiles, font));
    sheet.FillRect(0, 0, sheet.Width(), sheet.Height(), palette::kInk);
    for (const Tile& tile : tiles) {
        DrawOnChecker(sheet, tile.texture->picture, tile.x, tile.y);
        if (tile.enlarged) {
            // The same offset that PicturesWidth allows for.
            DrawOnChecker(sheet, *tile.enlarged, tile.x + tile.texture->picture.Width() + kLabelGap,
                          tile.y);
        }
        // The label goes below the taller of the two pictures, so the enlarged one does not cover
        // it.
        font.DrawText(sheet, LabelOf(*tile.texture), tile.x,
                      tile.y + PicturesHeight(tile) + kLabelGap, palette::kWhite);
    }
    return sheet;
}

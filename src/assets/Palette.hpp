// The Sweetie 16 palette the game's pictures are painted from, so that what the game draws
// over them (text, panels, tints, particles) stays in the same sixteen colours. The names
// are the asset generator's, which paints with the same palette.
#pragma once

#include <raylib.h>

namespace palette {

constexpr Color kInk{26, 28, 44, 255};        // #1a1c2c
constexpr Color kPlum{93, 39, 93, 255};       // #5d275d
constexpr Color kRed{177, 62, 83, 255};       // #b13e53
constexpr Color kOrange{239, 125, 87, 255};   // #ef7d57
constexpr Color kYellow{255, 205, 117, 255};  // #ffcd75
constexpr Color kLime{167, 240, 112, 255};    // #a7f070
constexpr Color kGreen{56, 183, 100, 255};    // #38b764
constexpr Color kTeal{37, 113, 121, 255};     // #257179
constexpr Color kNavy{41, 54, 111, 255};      // #29366f
constexpr Color kBlue{59, 93, 201, 255};      // #3b5dc9
constexpr Color kSky{65, 166, 246, 255};      // #41a6f6
constexpr Color kAqua{115, 239, 247, 255};    // #73eff7
constexpr Color kWhite{244, 244, 244, 255};   // #f4f4f4
constexpr Color kSilver{148, 176, 194, 255};  // #94b0c2
constexpr Color kSlate{86, 108, 134, 255};    // #566c86
constexpr Color kCharcoal{51, 60, 87, 255};   // #333c57

// NOTE: two colours of the game's own that are not among the sixteen: the cream of the menu
// buttons and glows, and the wine of danger and damage.
constexpr Color kCream{255, 253, 207, 255};  // #fffdcf
constexpr Color kWine{117, 62, 83, 255};     // #753e53

// The same colour with the given alpha byte, for veils, fades and half-seen text.
constexpr Color WithAlpha(Color color, unsigned char alpha) {
    return Color{color.r, color.g, color.b, alpha};
}

}  // namespace palette

// The Sweetie 16 palette every picture of the game is painted from, and the one-letter
// names the sprite grids use for its colours.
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
constexpr Color kClear{0, 0, 0, 0};

// Grid letters: '.' or ' ' is transparent, a lower-case letter is a palette colour and
// the same letter in upper case is that colour at half opacity (glows and soft edges).
//   k ink  p plum  r red  o orange  y yellow  l lime  g green  t teal
//   n navy  b blue  c sky  a aqua  w white  s silver  m slate  d charcoal
Color FromLetter(char letter);

// The same colour with its alpha scaled by the fraction (0 to 1).
Color WithAlpha(Color color, float fraction);

// Linear mix of two colours, alpha included; t = 0 gives a, t = 1 gives b.
Color Mix(Color a, Color b, float t);

}  // namespace palette

// Grid letters to Sweetie 16 colours.
#include "Palette.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace palette {

namespace {

// Turns the letters of sprite grids into colours and does the arithmetic on colours. FromLetter
// settles transparency and case first, then looks up the lower-case letter here; a letter outside
// the table throws, so a typing error in a grid stops the run. WithAlpha and Mix both round
// through ClampByte.
Color OpaqueFromLetter(char letter) {
    switch (letter) {
        case 'k':
            return kInk;
        case 'p':
            return kPlum;
        case 'r':
            return kRed;
        case 'o':
            return kOrange;
        case 'y':
            return kYellow;
        case 'l':
            return kLime;
        case 'g':
            return kGreen;
        case 't':
            return kTeal;
        case 'n':
            return kNavy;
        case 'b':
            return kBlue;
        case 'c':
            return kSky;
        case 'a':
            return kAqua;
        case 'w':
            return kWhite;
        case 's':
            return kSilver;
        case 'm':
            return kSlate;
        case 'd':
            return kCharcoal;
        default:
            break;
    }
    throw std::invalid_argument(std::string("unknown palette letter '") + letter + "'");
}

unsigned char ClampByte(float value) {
    // Adding 0.5 before the cast rounds to nearest: half of alpha 255 is 127.5 and becomes 128.
    // The clamp comes first, so the largest value, 255.5, still truncates to 255.
    return static_cast<unsigned char>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

}  // namespace

Color FromLetter(char letter) {
    if (letter == '.' || letter == ' ') return kClear;
    if (std::isupper(static_cast<unsigned char>(letter))) {
        return WithAlpha(OpaqueFromLetter(static_cast<char>(std::tolower(letter))), 0.5f);
    }
    return OpaqueFromLetter(letter);
}

Color WithAlpha(Color color, float fraction) {
    color.a = ClampByte(color.a * fraction);
    return color;
}

Color Mix(Color a, Color b, float t) {
    auto lerp = [t](unsigned char from, unsigned char to) {
        // The bytes promote to int, so a falling channel works too: 200 to 100 at t = 0.25 gives
        // 175.
        return ClampByte(from + (to - from) * t);
    };
    return Color{lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

}  // namespace palette

// The best-score file, as a crash or a failing disk may leave it: any bytes at all. Exactly
// four hold the score, little-endian and signed; any other length holds none.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.hpp"
#include "storage/HighScore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int score = DecodeBestScore(data, size);
    if (size != 4) {
        FUZZ_REQUIRE(score == 0);
        return 0;
    }
    const std::uint32_t bits = std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                               std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24;
    FUZZ_REQUIRE(static_cast<std::uint32_t>(score) == bits);
    return 0;
}

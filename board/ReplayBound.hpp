// The longest replay file the game's format allows: the board refuses a longer upload
// before reading it, in step with the game's own reader.
#pragma once

#include <cstdint>

std::uint64_t LongestReplayFileBytes();

/*
 * Returns the replay codec's constant through a function, sparing callers the codec's header.
 */
#include "ReplayBound.hpp"

#include "replay/RunRecordCodec.hpp"

std::uint64_t LongestReplayFileBytes() {
    return kLongestReplayFileBytes;
}

// A replay file as a stranger may hand it to a player: any bytes at all. Whatever the
// decoder accepts holds only what the game can run, could be kept again as the last run,
// and writes back as the same file but for how its frames are packed.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.hpp"
#include "replay/RunRecordCodec.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

bool InRange(std::int32_t value, std::int32_t least, std::int32_t most) {
    return value >= least && value <= most;
}

void RequireAPlayableFingerprint(const RunFingerprint& f, std::size_t frames) {
    FUZZ_REQUIRE(InRange(f.frame, 0, static_cast<std::int32_t>(frames)));
    FUZZ_REQUIRE(f.score >= 0);
    FUZZ_REQUIRE(InRange(f.lives, 0, kMostLives));
    FUZZ_REQUIRE(InRange(f.missiles, 0, kMostMissilesInFlight));
    FUZZ_REQUIRE(InRange(f.ships, 0, kMostTargetShips));
    FUZZ_REQUIRE(std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.heading));
}

// What the game computes with once a replay starts.
void RequireAPlayableRecord(const RunRecord& record) {
    const RunStart& start = record.start;
    FUZZ_REQUIRE(InRange(start.targetsDestroyed, 0, kMostTargetsDestroyed));
    FUZZ_REQUIRE(start.clouds.size() <= kMaxReplayClouds);
    for (const RecordedCloud& cloud : start.clouds) {
        FUZZ_REQUIRE(cloud.picture < 3);
        FUZZ_REQUIRE(std::isfinite(cloud.x) && std::isfinite(cloud.y) && std::isfinite(cloud.size));
    }
    const std::size_t frames = record.frames.size();
    FUZZ_REQUIRE(frames <= kMostRecordedFrames);
    for (const RecordedFrame& frame : record.frames) {
        FUZZ_REQUIRE((frame.input & kUnusedInputBits) == 0);
    }
    FUZZ_REQUIRE(WhyNotAReplayFile(record).empty());
    RequireAPlayableFingerprint(record.end, frames);
    FUZZ_REQUIRE(record.checkpoints.size() <= frames + 1);
    for (std::size_t i = 0; i < record.checkpoints.size(); ++i) {
        RequireAPlayableFingerprint(record.checkpoints[i], frames);
        if (i > 0) FUZZ_REQUIRE(record.checkpoints[i].frame > record.checkpoints[i - 1].frame);
    }
}

// Bytes before the packed frames: everything up to and including the frame count.
std::size_t BytesBeforeThePackedFrames(const DecodedRunRecord& decoded) {
    constexpr std::size_t kMagicAndFormat = 8 + 2 + 1;
    constexpr std::size_t kStartWithoutClouds = 4 + 4 + 2 + 12 * 4 + 1;
    constexpr std::size_t kResultEndBuildFrameAndCount = 5 + 4 + 32 + 6 + 4;
    return kMagicAndFormat + decoded.gameVersion.size() + kStartWithoutClouds +
           13 * decoded.record->start.clouds.size() + kResultEndBuildFrameAndCount;
}

// The checkpoints, after the packed frames and before the checksum.
Bytes Checkpoints(const Bytes& file, const RunRecord& record) {
    const std::size_t length = 4 + 32 * record.checkpoints.size();
    FUZZ_REQUIRE(file.size() >= length + 4);
    return Bytes(file.end() - static_cast<std::ptrdiff_t>(length + 4), file.end() - 4);
}

// The same record written again, by the encoder: read back, it writes the same bytes once
// more. The frames may be packed another way than in the file (a run of three equal bytes
// may be spelled as literals), but everything else is byte for byte the file's.
void RequireItWritesBackTheSame(const Bytes& file, const DecodedRunRecord& decoded) {
    const RunRecord& record = *decoded.record;
    const Bytes again = EncodeRunRecord(record, decoded.gameVersion);
    const DecodedRunRecord reread = DecodeRunRecord(again.data(), again.size());
    FUZZ_REQUIRE(reread.record);
    FUZZ_REQUIRE(reread.gameVersion == decoded.gameVersion);
    FUZZ_REQUIRE(EncodeRunRecord(*reread.record, reread.gameVersion) == again);

    const std::size_t header = BytesBeforeThePackedFrames(decoded);
    FUZZ_REQUIRE(file.size() >= header && again.size() >= header);
    FUZZ_REQUIRE(std::equal(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(header),
                            again.begin()));
    FUZZ_REQUIRE(Checkpoints(file, record) == Checkpoints(again, record));
}

void RequireOnlyWhatTheGameCanRun(const Bytes& file) {
    const DecodedRunRecord decoded = DecodeRunRecord(file.data(), file.size());
    if (!decoded.record) {
        FUZZ_REQUIRE(!decoded.problem.empty());
        return;
    }
    FUZZ_REQUIRE(decoded.problem.empty());
    // No file the format allows is longer than the bound files are refused above, unread.
    FUZZ_REQUIRE(file.size() <= LongestReplayFileBytes(decoded.record->frames.size()));
    RequireAPlayableRecord(*decoded.record);
    RequireItWritesBackTheSame(file, decoded);
}

}  // namespace

// Each input twice: as it is, and with its checksum made right, so that the fuzzer reaches
// every field behind the checksum instead of stopping at it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes file(data, data + size);
    RequireOnlyWhatTheGameCanRun(file);
    if (size < 4) return 0;
    const std::uint32_t checksum = ReplayChecksum(file.data(), size - 4);
    for (std::size_t i = 0; i < 4; ++i)
        file[size - 4 + i] = static_cast<unsigned char>(checksum >> (8 * i));
    RequireOnlyWhatTheGameCanRun(file);
    return 0;
}

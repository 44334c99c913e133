// A replay file as a stranger may send it to the board: any bytes, decoded and, when the
// decoder takes them, replayed to their end by the verifier. Whatever they hold, the
// verification ends with a verdict the file cannot dictate, and within bounded time and
// memory: fuzzing keeps to records of a few thousand frames, and the time a frame costs
// does not grow with what the bytes say (bench/verify measures it).
#include <raylib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.hpp"
#include "replay/RunRecordCodec.hpp"
#include "simulation/RunVerifier.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// Longer records are left to the decoder's own target: a few thousand frames run through
// everything a frame does, and keep each input to milliseconds.
constexpr std::size_t kMostFramesWhileFuzzing = 3000;

void RequireAVerdictOfItsOwn(const Bytes& file) {
    const DecodedRunRecord decoded = DecodeRunRecord(file.data(), file.size());
    if (decoded.record && decoded.record->frames.size() > kMostFramesWhileFuzzing) return;
    const VerificationReport report = VerifyReplay(file.data(), file.size());
    if (report.verdict == Verdict::Refused) {
        FUZZ_REQUIRE(!report.reason.empty());
        FUZZ_REQUIRE(report.score == 0 && report.digest.empty());
        return;
    }
    FUZZ_REQUIRE(decoded.record);
    FUZZ_REQUIRE(report.frames >= 0);
    FUZZ_REQUIRE(static_cast<std::size_t>(report.frames) <= decoded.record->frames.size());
    FUZZ_REQUIRE(report.score >= 0);
    FUZZ_REQUIRE(std::isfinite(report.seconds) && report.seconds >= 0.0);
    FUZZ_REQUIRE(report.digest.size() == 16);
    FUZZ_REQUIRE((report.verdict == Verdict::Verified) == report.reason.empty());
    // Verified means the run ended as the file says, with the score the simulation reached.
    if (report.verdict == Verdict::Verified) FUZZ_REQUIRE(report.score == decoded.record->end.score);
}

}  // namespace

// Each input twice: as it is, and with its checksum made right, so that the fuzzer reaches
// the simulation instead of stopping at the checksum.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (SetTraceLogLevel(LOG_NONE), true);
    (void)quiet;
    Bytes file(data, data + size);
    RequireAVerdictOfItsOwn(file);
    if (size < 4) return 0;
    const std::uint32_t checksum = ReplayChecksum(file.data(), size - 4);
    for (std::size_t i = 0; i < 4; ++i)
        file[size - 4 + i] = static_cast<unsigned char>(checksum >> (8 * i));
    RequireAVerdictOfItsOwn(file);
    return 0;
}

// The replay file: a run's record survives the trip to bytes and back bit for bit, the bytes
// are laid out as the README documents them, and a damaged or forged file is refused with
// the reason a player can act on, never read out of bounds. The last run is kept as the best
// score is: a failed save never costs the run already kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "SavesOnTheFakeDisk.hpp"
#include "replay/RunRecordFile.hpp"
#include "storage/HighScore.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// --- Records and their bytes, as the test writes them ------------------------------------

RunFingerprint Fingerprint(std::int32_t frame, std::int32_t score, float x, float heading) {
    return RunFingerprint{frame, score, 2, x, -x, heading, 1, 1};
}

// Small enough to cut at every length and flip byte by byte.
RunRecord SmallRecord() {
    RunRecord record;
    record.start.seed = 0x01020304;
    record.start.targetsDestroyed = 3;
    record.start.readyToStart = true;
    record.start.camera = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    record.start.clouds = {{10.0f, 20.0f, 300.0f, 2}};
    record.result = {500, true};
    record.pausedSeconds = 2.5f;
    record.end = Fingerprint(3, 150, 4.5f, 0.25f);
    record.buildFrame = {1.0f / 60.0f, 0};
    record.frames = {{1.0f / 60.0f, 0x0001}, {1.0f / 30.0f, 0x0010}, {0.25f, 0x03FF}};
    record.checkpoints = {Fingerprint(0, 0, 1.0f, 0.0f), Fingerprint(2, 10, 3.0f, 1.5f)};
    return record;
}

// Every field away from its default, at the ends of what a run reaches, with floats whose
// every bit matters.
RunRecord FullRecord() {
    RunRecord record = SmallRecord();
    record.start.seed = 0xFEDCBA98;
    record.start.targetsDestroyed = kMostTargetsDestroyed;
    record.start.builtBeforeSceneUpdate = true;
    record.start.camera = {1.0f / 60.0f, -0.0f, 3e-39f, -4.5f, 640.0f, 360.0f,
                           -179.9f,      0.75f, 0.625f, 12.0f, -3.25f, 1e30f};
    for (std::uint8_t i = 0; i < 25; ++i) {
        record.start.clouds.push_back({i * 100.5f, -i / 7.0f, 200.0f + i, std::uint8_t(i % 3)});
    }
    // A kept best score is whatever the score file held; the game-over screen only shows it.
    record.result = {-2147483647 - 1, true};
    record.end = {303,
                  2147483647,
                  kMostLives,
                  -0.0f,
                  1.0f / 60.0f,
                  6.2831853f,
                  kMostMissilesInFlight,
                  kMostTargetShips};
    record.buildFrame = {-0.0f, 0x0200};
    for (int i = 0; i < 300; ++i) {
        record.frames.push_back({i / 1200.0f, static_cast<std::uint16_t>(i * 7 & 0x03FF)});
    }
    record.checkpoints.push_back(Fingerprint(303, 60, -1.0f / 60.0f, -0.0f));
    return record;
}

std::string Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08X", bits);
    return text;
}

std::string Dump(const RunFingerprint& f) {
    return "frame " + std::to_string(f.frame) + " score " + std::to_string(f.score) + " lives " +
           std::to_string(f.lives) + " x " + Bits(f.x) + " y " + Bits(f.y) + " heading " +
           Bits(f.heading) + " missiles " + std::to_string(f.missiles) + " ships " +
           std::to_string(f.ships) + "\n";
}

std::string Dump(const RecordedFrame& frame) {
    return Bits(frame.frameTime) + " input " + std::to_string(frame.input) + "\n";
}

// Every field of a record, one line each, floats as their bits: two dumps are equal only if
// the records are, -0.0 and the last bit of 1/60 included.
std::string Dump(const RunRecord& r) {
    const RunStart& s = r.start;
    const RecordedCamera& c = s.camera;
    std::string text = "seed " + std::to_string(s.seed) + "\ntargetsDestroyed " +
                       std::to_string(s.targetsDestroyed) + "\nreadyToStart " +
                       std::to_string(s.readyToStart) + "\nbuiltBeforeSceneUpdate " +
                       std::to_string(s.builtBeforeSceneUpdate) + "\ncamera";
    for (float value : {c.x, c.y, c.targetX, c.targetY, c.offsetX, c.offsetY, c.rotation, c.zoom,
                        c.targetZoom, c.shakeAmount, c.screenOffsetX, c.screenOffsetY}) {
        text += " " + Bits(value);
    }
    text += "\n";
    for (const RecordedCloud& cloud : s.clouds) {
        text += "cloud " + Bits(cloud.x) + " " + Bits(cloud.y) + " " + Bits(cloud.size) + " " +
                std::to_string(cloud.picture) + "\n";
    }
    text += "bestScore " + std::to_string(r.result.bestScore) + " isNewHighScore " +
            std::to_string(r.result.isNewHighScore) + " pausedSeconds " +
            std::to_string(r.pausedSeconds) + "\nend " + Dump(r.end) + "buildFrame " +
            Dump(r.buildFrame);
    for (const RecordedFrame& frame : r.frames) text += "frame " + Dump(frame);
    for (const RunFingerprint& checkpoint : r.checkpoints) text += "checkpoint " + Dump(checkpoint);
    return text;
}

DecodedRunRecord Decode(const Bytes& bytes) {
    return DecodeRunRecord(bytes.data(), bytes.size());
}

void PutLittleEndian(Bytes& bytes, std::size_t at, std::uint64_t value, int length) {
    for (int i = 0; i < length; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}
void AppendLittleEndian(Bytes& bytes, std::uint64_t value, int length) {
    bytes.resize(bytes.size() + length);
    PutLittleEndian(bytes, bytes.size() - length, value, length);
}
std::uint32_t BitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
void PutFloat(Bytes& bytes, std::size_t at, float value) {
    PutLittleEndian(bytes, at, BitsOf(value), 4);
}

// The checksum made right again after a change, so another check is the one to refuse it.
void Reseal(Bytes& file) {
    file.resize(file.size() - 4);
    AppendLittleEndian(file, ReplayChecksum(file.data(), file.size()), 4);
}

// Where the small record's fields sit in its file.
struct SmallRecordLayout {
    std::size_t formatVersion = 8;
    std::size_t gameVersionLength = 10;
    std::size_t seed = 11 + std::strlen(GameVersion());
    std::size_t targetsDestroyed = seed + 4;
    std::size_t readyToStart = seed + 8;
    std::size_t cameraZoom = seed + 10 + 7 * 4;
    std::size_t cloudCount = seed + 10 + 12 * 4;
    std::size_t cloudPicture = cloudCount + 1 + 12;
    std::size_t pausedSeconds = cloudCount + 14 + 5;
    std::size_t end = pausedSeconds + 4;
    std::size_t endHeading = end + 20;
    std::size_t buildFrame = end + 32;
    std::size_t frameCount = buildFrame + 6;
    // The three frames go as six byte planes (the time's four bytes, the input's two), each
    // its packed length and one literal of three bytes: 4 + 1 + 3 bytes.
    std::size_t checkpointCount = frameCount + 4 + 6 * 8;

    std::size_t Plane(int k) const { return frameCount + 4 + 8 * k; }
    bool IsInACount(std::size_t i) const {
        bool inAPlaneLength = false;
        for (int k = 0; k < 6; ++k) inAPlaneLength |= i >= Plane(k) && i < Plane(k) + 4;
        return i == gameVersionLength || i == cloudCount || inAPlaneLength ||
               (i >= frameCount && i < frameCount + 4) ||
               (i >= checkpointCount && i < checkpointCount + 4);
    }
    // Byte k of frame i: the time's bytes are planes 0 to 3, the input's 4 and 5.
    std::size_t FrameByte(int i, int k) const { return Plane(k) + 5 + i; }
    std::size_t Checkpoint(int i) const { return checkpointCount + 4 + 32 * i; }
};

// Where a fingerprint's whole numbers sit, from its start.
enum FingerprintField : std::size_t {
    kFrameAt = 0,
    kScoreAt = 4,
    kLivesAt = 8,
    kMissilesAt = 24,
    kShipsAt = 28
};

// A frame's time or input written into the planes that hold its bytes.
void PutFrameTime(Bytes& file, const SmallRecordLayout& at, int frame, float value) {
    for (int k = 0; k < 4; ++k) {
        file[at.FrameByte(frame, k)] = static_cast<unsigned char>(BitsOf(value) >> (8 * k));
    }
}
void PutFrameInput(Bytes& file, const SmallRecordLayout& at, int frame, std::uint16_t value) {
    for (int k = 0; k < 2; ++k) {
        file[at.FrameByte(frame, 4 + k)] = static_cast<unsigned char>(value >> (8 * k));
    }
}

// --- The format ---------------------------------------------------------------------------

TEST(RunRecordFileTest, ChecksumIsZlibsCrc32) {
    const std::string check = "123456789";
    EXPECT_EQ(ReplayChecksum(reinterpret_cast<const unsigned char*>(check.data()), check.size()),
              0xCBF43926u);
    EXPECT_EQ(ReplayChecksum(nullptr, 0), 0u);
}

TEST(RunRecordFileTest, TheFileIsLaidOutFieldByFieldLittleEndian) {
    Bytes expected;
    auto text = [&](const std::string& s) { expected.insert(expected.end(), s.begin(), s.end()); };
    auto u = [&](std::uint64_t value, int length) { AppendLittleEndian(expected, value, length); };
    auto f32 = [&](float value) { u(BitsOf(value), 4); };
    auto fingerprint = [&](std::int32_t frame, std::int32_t score, float x, float heading) {
        u(static_cast<std::uint32_t>(frame), 4), u(static_cast<std::uint32_t>(score), 4), u(2, 4);
        f32(x), f32(-x), f32(heading), u(1, 4), u(1, 4);
    };
    text("VLKREPLY");
    u(2, 2);
    u(std::strlen(GameVersion()), 1), text(GameVersion());
    u(0x01020304, 4);
    u(3, 4), u(1, 1), u(0, 1);
    for (int i = 1; i <= 12; ++i) f32(static_cast<float>(i));
    u(1, 1), f32(10.0f), f32(20.0f), f32(300.0f), u(2, 1);
    u(500, 4), u(1, 1), f32(2.5f);
    fingerprint(3, 150, 4.5f, 0.25f);
    f32(1.0f / 60.0f), u(0, 2);
    // Three frames, byte plane by byte plane, each plane one literal of three bytes.
    u(3, 4);
    const std::uint64_t frames[] = {BitsOf(1.0f / 60.0f) | (0x0001ull << 32),
                                    BitsOf(1.0f / 30.0f) | (0x0010ull << 32),
                                    BitsOf(0.25f) | (0x03FFull << 32)};
    for (int k = 0; k < 6; ++k) {
        u(4, 4), u(2, 1);
        for (std::uint64_t frame : frames) u((frame >> (8 * k)) & 0xFF, 1);
    }
    u(2, 4), fingerprint(0, 0, 1.0f, 0.0f), fingerprint(2, 10, 3.0f, 1.5f);
    u(ReplayChecksum(expected.data(), expected.size()), 4);

    EXPECT_EQ(EncodeRunRecord(SmallRecord()), expected);
    EXPECT_LE(std::strlen(GameVersion()), 32u) << "longer versions do not fit the file";
}

TEST(RunRecordFileTest, ARecordComesBackBitForBit) {
    for (const RunRecord& record : {SmallRecord(), FullRecord(), RunRecord{}}) {
        const DecodedRunRecord decoded = Decode(EncodeRunRecord(record));

        ASSERT_TRUE(decoded.record) << decoded.problem;
        EXPECT_EQ(Dump(*decoded.record), Dump(record));
        EXPECT_EQ(decoded.problem, "");
        EXPECT_EQ(decoded.gameVersion, GameVersion());
    }
}

// Half an hour at 60 frames a second, as a real machine times its frames (a few
// microseconds either side of 1/60 s) and as a player presses keys (a change every half
// second or so): the frames come back bit for bit, and the file stays small.
TEST(RunRecordFileTest, HalfAnHourOfPlayPacksSmallAndComesBackBitForBit) {
    RunRecord record = SmallRecord();
    record.frames.clear();
    std::mt19937 rng(5);
    std::normal_distribution<float> jitter(0.0f, 20e-6f);
    std::uint16_t input = 0;
    for (int i = 0; i < 30 * 60 * 60; ++i) {
        if (rng() % 30 == 0) input = static_cast<std::uint16_t>(rng() % 0x400);
        record.frames.push_back({1.0f / 60.0f + jitter(rng), input});
    }
    const Bytes file = EncodeRunRecord(record);
    const DecodedRunRecord decoded = Decode(file);
    ASSERT_TRUE(decoded.record) << decoded.problem;
    EXPECT_EQ(Dump(*decoded.record), Dump(record));
    std::printf("half an hour of frames: %zu bytes\n", file.size());
    EXPECT_LT(file.size(), 400u * 1024u);
}

// --- Damaged and forged files ---------------------------------------------------------------

TEST(RunRecordFileTest, AFileCutAtAnyLengthIsRefusedAsCutShort) {
    const Bytes file = EncodeRunRecord(SmallRecord());
    for (std::size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        // A copy of exactly that length, so that reading one byte too far is caught.
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        const DecodedRunRecord decoded = Decode(cut);
        EXPECT_FALSE(decoded.record);
        EXPECT_EQ(decoded.problem, "the file is cut short");
    }
}

TEST(RunRecordFileTest, AnyByteFlippedIsRefusedAndPastTheHeaderTheChecksumSaysSo) {
    const Bytes file = EncodeRunRecord(SmallRecord());
    const SmallRecordLayout at;
    for (std::size_t i = 0; i < file.size(); ++i) {
        for (unsigned char flip : {0x01, 0x80, 0xFF}) {
            SCOPED_TRACE("byte " + std::to_string(i) + " ^ " + std::to_string(flip));
            Bytes damaged = file;
            damaged[i] ^= flip;
            const DecodedRunRecord decoded = Decode(damaged);
            ASSERT_FALSE(decoded.record);
            if (i < at.formatVersion) {
                EXPECT_EQ(decoded.problem, "it is not a replay file");
            } else if (i < at.gameVersionLength) {
                EXPECT_EQ(decoded.problem.rfind("it was recorded by a", 0), 0u) << decoded.problem;
            } else if (at.IsInACount(i) && decoded.problem == "the file is cut short") {
                // A count grown by the damage, but still within its limit, cannot be told from
                // a file that ends early.
            } else {
                EXPECT_EQ(decoded.problem, "its checksum does not match");
            }
        }
    }
}

TEST(RunRecordFileTest, AForgedFileIsRefusedWithWhatIsWrongWithIt) {
    const SmallRecordLayout at;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        std::string problem;
        std::function<void(Bytes&)> forge;
        bool reseal = true;
    };
    const std::vector<Case> cases = {
        {"it is not a replay file", [](Bytes& f) { f[0] = 'X'; }},
        // Read before the layout, which a newer format may have changed; no checksum needed.
        {"it was recorded by a newer VELKORA (" + std::string(GameVersion()) +
             "), of replay format 7",
         [&](Bytes& f) { PutLittleEndian(f, at.formatVersion, 7, 2); }, false},
        // A file of the format before the simulation had its own maths went another way.
        {"it was recorded by an older VELKORA (" + std::string(GameVersion()) + ")",
         [&](Bytes& f) { PutLittleEndian(f, at.formatVersion, 1, 2); }, false},
        {"its run stood paused for -1 s", [&](Bytes& f) { PutFloat(f, at.pausedSeconds, -1.0f); }},
        {"its run stood paused for inf s",
         [&](Bytes& f) { PutFloat(f, at.pausedSeconds, kInfinity); }},
        {"its checksum does not match", [&](Bytes& f) { f[at.seed] ^= 1; }, false},
        {"it has 1 byte left over after its checksum", [](Bytes& f) { f.push_back(0); }, false},
        {"it has 2 bytes left over after its checksum",
         [](Bytes& f) {
             f.insert(f.end(), {0, 0});
         },
         false},
        {"its game version is 33 bytes long", [&](Bytes& f) { f[at.gameVersionLength] = 33; }},
        {"it says it holds 65 clouds", [&](Bytes& f) { f[at.cloudCount] = 65; }},
        {"it says it holds 4000000000 frames",
         [&](Bytes& f) { PutLittleEndian(f, at.frameCount, 4000000000u, 4); }},
        // Four hours at 240 frames a second is the most a file may hold...
        {"it says it holds 3456001 frames",
         [&](Bytes& f) { PutLittleEndian(f, at.frameCount, 3456001, 4); }},
        // ...and below that, more than the rest of the file can hold is a file cut short.
        {"the file is cut short", [&](Bytes& f) { PutLittleEndian(f, at.frameCount, 3456000, 4); }},
        {"it says it holds 5 checkpoints for 3 frames",
         [&](Bytes& f) { PutLittleEndian(f, at.checkpointCount, 5, 4); }},
        {"frame 1 lasts 3600.5 s", [&](Bytes& f) { PutFrameTime(f, at, 1, 3600.5f); }},
        {"frame 1 lasts -0.01 s", [&](Bytes& f) { PutFrameTime(f, at, 1, -0.01f); }},
        {"frame 2's time is not a finite number", [&](Bytes& f) { PutFrameTime(f, at, 2, kNaN); }},
        {"the build frame lasts 4000 s", [&](Bytes& f) { PutFloat(f, at.buildFrame, 4000.0f); }},
        {"frame 0 holds input this game never records",
         [&](Bytes& f) { PutFrameInput(f, at, 0, 0x0401); }},
        // Packed byte planes that make more bytes than there are frames, or use the one
        // header no packing writes.
        {"its frames are packed wrongly", [&](Bytes& f) { f[at.Plane(2) + 4] = 0x83; }},
        {"its frames are packed wrongly", [&](Bytes& f) { f[at.Plane(5) + 4] = 0x80; }},
        {"the build frame holds input this game never records",
         [&](Bytes& f) { PutLittleEndian(f, at.buildFrame + 4, 0x8000, 2); }},
        {"cloud 0 has picture 3", [&](Bytes& f) { f[at.cloudPicture] = 3; }},
        {"its ready-to-start flag is 2, not 0 or 1", [&](Bytes& f) { f[at.readyToStart] = 2; }},
        {"the camera holds a value that is not a finite number",
         [&](Bytes& f) { PutFloat(f, at.cameraZoom, kNaN); }},
        {"the end state holds a value that is not a finite number",
         [&](Bytes& f) { PutFloat(f, at.endHeading, -kInfinity); }},
        {"checkpoint 1 is at frame 0, not after frame 0",
         [&](Bytes& f) { PutLittleEndian(f, at.Checkpoint(1), 0, 4); }},
        {"checkpoint 1 is at frame 4 of a run of 3",
         [&](Bytes& f) { PutLittleEndian(f, at.Checkpoint(1), 4, 4); }},
        {"checkpoint 0 is at frame -1 of a run of 3",
         [&](Bytes& f) { PutLittleEndian(f, at.Checkpoint(0), 0xFFFFFFFF, 4); }},
        // Numbers the game computes with, beyond what a run reaches: one more target ship
        // destroyed than the most would overflow.
        {"its run starts with 2147483647 target ships destroyed",
         [&](Bytes& f) { PutLittleEndian(f, at.targetsDestroyed, 0x7FFFFFFF, 4); }},
        {"its run starts with 7 target ships destroyed",
         [&](Bytes& f) { PutLittleEndian(f, at.targetsDestroyed, 7, 4); }},
        {"its run starts with -1 target ships destroyed",
         [&](Bytes& f) { PutLittleEndian(f, at.targetsDestroyed, 0xFFFFFFFF, 4); }},
        {"the end state has a score of -1",
         [&](Bytes& f) { PutLittleEndian(f, at.end + kScoreAt, 0xFFFFFFFF, 4); }},
        {"checkpoint 1 has a score of -2147483648",
         [&](Bytes& f) { PutLittleEndian(f, at.Checkpoint(1) + kScoreAt, 0x80000000, 4); }},
        {"the end state has 4 lives",
         [&](Bytes& f) { PutLittleEndian(f, at.end + kLivesAt, 4, 4); }},
        {"checkpoint 0 has -1 lives",
         [&](Bytes& f) { PutLittleEndian(f, at.Checkpoint(0) + kLivesAt, 0xFFFFFFFF, 4); }},
        {"the end state has 101 missiles in flight",
         [&](Bytes& f) { PutLittleEndian(f, at.end + kMissilesAt, 101, 4); }},
        {"checkpoint 1 has -1 missiles in flight",
         [&](Bytes& f) { PutLittleEndian(f, at.Checkpoint(1) + kMissilesAt, 0xFFFFFFFF, 4); }},
        {"the end state has 2 target ships",
         [&](Bytes& f) { PutLittleEndian(f, at.end + kShipsAt, 2, 4); }},
        {"checkpoint 0 has -1 target ships",
         [&](Bytes& f) { PutLittleEndian(f, at.Checkpoint(0) + kShipsAt, 0xFFFFFFFF, 4); }},
        {"the end state is at frame 4 of a run of 3",
         [&](Bytes& f) { PutLittleEndian(f, at.end + kFrameAt, 4, 4); }},
        {"the end state is at frame -1 of a run of 3",
         [&](Bytes& f) { PutLittleEndian(f, at.end + kFrameAt, 0xFFFFFFFF, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        Bytes file = EncodeRunRecord(SmallRecord());
        c.forge(file);
        if (c.reseal) Reseal(file);

        const DecodedRunRecord decoded = Decode(file);

        EXPECT_FALSE(decoded.record);
        EXPECT_EQ(decoded.problem, c.problem);
    }
}

// The packed frames of `file`, a record of `frames` frames, written again with every byte on
// its own: a literal of one byte, two bytes for each, the most room a packing takes.
Bytes PackedByteByByte(const Bytes& file, std::size_t framesAt, std::size_t frames) {
    Bytes out(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(framesAt + 4));
    std::size_t at = framesAt + 4;
    std::vector<Bytes> planes(6);
    const DecodedRunRecord decoded = DecodeRunRecord(file.data(), file.size());
    for (const RecordedFrame& frame : decoded.record->frames) {
        const std::uint64_t bits = BitsOf(frame.frameTime) | (std::uint64_t{frame.input} << 32);
        for (int k = 0; k < 6; ++k)
            planes[k].push_back(static_cast<unsigned char>(bits >> (8 * k)));
    }
    for (const Bytes& plane : planes) {
        AppendLittleEndian(out, 2 * frames, 4);
        for (unsigned char byte : plane) out.insert(out.end(), {0, byte});
        std::uint32_t packedLength = 0;
        for (int i = 0; i < 4; ++i) packedLength |= std::uint32_t{file[at + i]} << (8 * i);
        at += 4 + packedLength;
    }
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
    Reseal(out);
    return out;
}

// The bound on a file's length is the format's own: the longest game version, the most
// clouds, every frame byte packed on its own and a checkpoint at every frame. Such a file is
// accepted, and is exactly as long as the bound says.
TEST(RunRecordFileTest, TheLongestFileTheFormatAllowsIsAsLongAsTheBoundSays) {
    constexpr std::size_t kFrames = 200;
    RunRecord record;
    record.start.clouds.assign(kMaxReplayClouds, RecordedCloud{1.0f, 2.0f, 3.0f, 1});
    for (std::size_t i = 0; i < kFrames; ++i) {
        record.frames.push_back({i / 1000.0f, static_cast<std::uint16_t>(i)});
    }
    for (std::int32_t i = 0; i <= static_cast<std::int32_t>(kFrames); ++i) {
        record.checkpoints.push_back(Fingerprint(i, i, 0.0f, 0.0f));
    }
    record.end = Fingerprint(kFrames, 5, 0.0f, 0.0f);
    const std::string version(kMaxGameVersionBytes, 'v');
    const std::size_t framesAt = 11 + version.size() + 59 + 13 * kMaxReplayClouds + 5 + 4 + 32 + 6;

    const Bytes longest = PackedByteByByte(EncodeRunRecord(record, version), framesAt, kFrames);
    const DecodedRunRecord decoded = Decode(longest);

    ASSERT_TRUE(decoded.record) << decoded.problem;
    EXPECT_EQ(Dump(*decoded.record), Dump(record));
    EXPECT_EQ(longest.size(), LongestReplayFileBytes(kFrames));
    EXPECT_EQ(kLongestReplayFileBytes, 152065049u);
}

TEST(RunRecordFileTest, AFileFromANewerGameSaysWhichGameWroteIt) {
    Bytes file = EncodeRunRecord(SmallRecord());
    PutLittleEndian(file, SmallRecordLayout{}.formatVersion, 3, 2);
    file.resize(40);  // whatever a newer layout holds after the game's version

    const DecodedRunRecord decoded = Decode(file);

    EXPECT_EQ(decoded.problem, "it was recorded by a newer VELKORA (" + std::string(GameVersion()) +
                                   "), of replay format 3");
    EXPECT_EQ(decoded.gameVersion, GameVersion());
}

// A run replays only in the simulation that recorded it: a file another version of the game
// wrote is refused by that version's name, whatever it holds.
TEST(RunRecordFileTest, AFileFromAnotherVersionOfTheGameIsRefusedByName) {
    for (const std::string other : {"1.0.0-other", "0.9", ""}) {
        SCOPED_TRACE(other);
        const Bytes file = EncodeRunRecord(SmallRecord(), other);

        const DecodedRunRecord decoded = DecodeReplayFile(file.data(), file.size());

        EXPECT_FALSE(decoded.record);
        EXPECT_EQ(decoded.problem, "it was recorded by VELKORA " + other +
                                       ", and only that version replays it (this is VELKORA " +
                                       GameVersion() + ")");
    }
    const Bytes own = EncodeRunRecord(SmallRecord());
    EXPECT_TRUE(DecodeReplayFile(own.data(), own.size()).record);
}

// --- The last run on disk -----------------------------------------------------------------

class LastRunFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        kept = GetBestScoreLocation();
        SetBestScoreLocation(BesideExecutableScoreLocation());
    }
    void TearDown() override { SetBestScoreLocation(kept); }

    static std::optional<Bytes> OnDisk(const std::string& path) {
        const auto it = fake::state().files.find(path);
        if (it == fake::state().files.end()) return std::nullopt;
        return it->second;
    }

    // Every file on the disk: a save leaves no temporary file behind.
    static std::vector<std::string> FilesOnDisk() {
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : fake::state().files) paths.push_back(name);
        return paths;
    }

    const std::string path = "resources/last-run.vlkreplay";
    ScoreLocation kept;
};

TEST_F(LastRunFileTest, TheLastRunIsKeptBesideTheBestScoreAndReadsBack) {
    EXPECT_EQ(LastRunPath(), path);

    ASSERT_TRUE(SaveLastRun(FullRecord()));
    const DecodedRunRecord loaded = LoadRunRecord(LastRunPath());

    ASSERT_TRUE(loaded.record) << loaded.problem;
    EXPECT_EQ(Dump(*loaded.record), Dump(FullRecord()));
    // Written beside the kept file, then renamed over it.
    ASSERT_EQ(fake::state().writeLog.size(), 1u);
    EXPECT_NE(fake::state().writeLog[0], path);
    EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{path});
    EXPECT_TRUE(fake::state().warnings.empty());

    SetBestScoreLocation(ScoreLocation{"/home/p/.local/share/velkora/score.vlk", "", ""});
    EXPECT_EQ(LastRunPath(), "/home/p/.local/share/velkora/last-run.vlkreplay");
}

TEST_F(LastRunFileTest, AFailedSaveKeepsTheOldRunAndLogsAWarning) {
    const Bytes old = EncodeRunRecord(SmallRecord());
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const std::vector<Case> cases = {
        {"the temporary file cannot be written",
         [this] { fake::state().failWrites.insert(TemporaryFileOfTheNextSave(path)); }},
        {"the rename fails", [this] { fake::state().failRenames.insert(path); }},
        {"no usable place",
         [] {
             SetBestScoreLocation(ScoreLocation{"", "", "HOME is not set"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        SetBestScoreLocation(BesideExecutableScoreLocation());
        fake::state().files[path] = old;
        c.fail();

        EXPECT_FALSE(SaveLastRun(FullRecord()));

        EXPECT_EQ(OnDisk(path), old);
        EXPECT_EQ(FilesOnDisk(), std::vector<std::string>{path});
        EXPECT_EQ(fake::state().warnings.size(), 1u);
    }
}

// A file on disk that no replay can be is refused on what the file system says of it,
// before a byte is read: a dropped file of gigabytes costs neither time nor memory, and a
// pipe never keeps the game waiting.
TEST_F(LastRunFileTest, WhatCannotBeAReplayIsRefusedUnread) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velkora-replay-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string longest = std::to_string(kLongestReplayFileBytes);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string problem;  // empty: read
    };
    // Files are made sparse: they take no room on the disk.
    auto fileOf = [](std::uintmax_t size) {
        return [size](const std::string& path) {
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fclose(file);
            std::filesystem::resize_file(path, size);
        };
    };
    const std::vector<Case> cases = {
        {"three gigabytes", fileOf(3ull << 30),
         "it is 3221225472 bytes long; no replay file is longer than " + longest},
        {"one byte longer than the longest replay", fileOf(kLongestReplayFileBytes + 1),
         "it is " + std::to_string(kLongestReplayFileBytes + 1) +
             " bytes long; no replay file is longer than " + longest},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "it is not a file"},
        {"a pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "it is not a file"},
        {"the longest a replay can be", fileOf(kLongestReplayFileBytes), ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        const std::string dropped = (folder / ("dropped-" + std::to_string(n++))).string();
        c.make(dropped);

        const DecodedRunRecord loaded = LoadRunRecord(dropped);

        const std::vector<std::string>& files = fake::state().fileLog;
        const bool read =
            std::find(files.begin(), files.end(), "LoadFileData " + dropped + " failed") !=
                files.end() ||
            std::find(files.begin(), files.end(), "LoadFileData " + dropped) != files.end();
        EXPECT_FALSE(loaded.record);
        if (c.problem.empty()) {
            // Within the bound it goes to raylib's reader (ours, here, holds no such file).
            EXPECT_TRUE(read);
        } else {
            EXPECT_FALSE(read);
            EXPECT_EQ(loaded.problem, c.problem);
            EXPECT_EQ(fake::state().warnings,
                      std::vector<std::string>{"REPLAY: Refused " + dropped + ": " + c.problem});
        }
    }
    std::filesystem::remove_all(folder);
}

TEST_F(LastRunFileTest, EveryRefusedFileIsLoggedWithItsProblem) {
    struct Case {
        const char* name;
        std::optional<Bytes> file;  // none: no such file
        bool unreadable;
        const char* problem;  // empty: accepted
    };
    Bytes damaged = EncodeRunRecord(SmallRecord());
    damaged[20] ^= 1;
    const std::vector<Case> cases = {
        {"a good file", EncodeRunRecord(SmallRecord()), false, ""},
        {"no file", std::nullopt, false, "there is no such file"},
        {"an unreadable file", EncodeRunRecord(SmallRecord()), true,
         "the file is empty or cannot be read"},
        {"a damaged file", damaged, false, "its checksum does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::Reset();
        const std::string dropped = "/home/p/Downloads/best-run.vlkreplay";
        if (c.file) fake::state().files[dropped] = *c.file;
        if (c.unreadable) fake::state().failReads.insert(dropped);

        const DecodedRunRecord loaded = LoadRunRecord(dropped);

        EXPECT_EQ(loaded.problem, c.problem);
        EXPECT_EQ(loaded.record.has_value(), loaded.problem.empty());
        const std::vector<std::string> expectedWarnings =
            loaded.problem.empty()
                ? std::vector<std::string>{}
                : std::vector<std::string>{"REPLAY: Refused " + dropped + ": " + c.problem};
        EXPECT_EQ(fake::state().warnings, expectedWarnings);
    }
}

}  // namespace

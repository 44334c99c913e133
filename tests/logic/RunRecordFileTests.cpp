// The replay file: a run's record survives the trip to bytes and back bit for bit, the bytes
// are laid out as the README documents them, and a damaged or forged file is refused with
// the reason a player can act on, never read out of bounds. The last run is kept as the best
// score is: a failed save never costs the run already kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "gameplay/HighScore.hpp"
#include "gameplay/RunRecordFile.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

// --- Records and their bytes, as the test writes them ------------------------------------

RunFingerprint Fingerprint(std::int32_t frame, std::int32_t score, float x, float heading) {
    return RunFingerprint{frame, score, 2, x, -x, heading, 1, 3};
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
    record.end = Fingerprint(3, 150, 4.5f, 0.25f);
    record.buildFrame = {1.0f / 60.0f, 0};
    record.frames = {{1.0f / 60.0f, 0x0001}, {1.0f / 30.0f, 0x0010}, {0.25f, 0x03FF}};
    record.checkpoints = {Fingerprint(0, 0, 1.0f, 0.0f), Fingerprint(2, 10, 3.0f, 1.5f)};
    return record;
}

// Every field away from its default, with floats whose every bit matters.
RunRecord FullRecord() {
    RunRecord record = SmallRecord();
    record.start.seed = 0xFEDCBA98;
    record.start.targetsDestroyed = -7;
    record.start.builtBeforeSceneUpdate = true;
    record.start.camera = {1.0f / 60.0f, -0.0f, 3e-39f, -4.5f, 640.0f, 360.0f,
                           -179.9f,      0.75f, 0.625f, 12.0f, -3.25f, 1e30f};
    for (std::uint8_t i = 0; i < 25; ++i) {
        record.start.clouds.push_back({i * 100.5f, -i / 7.0f, 200.0f + i, std::uint8_t(i % 3)});
    }
    record.result = {-2147483647 - 1, true};
    record.end = {1000, 2147483647, -1, -0.0f, 1.0f / 60.0f, 6.2831853f, 40, 5};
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
            std::to_string(r.result.isNewHighScore) + "\nend " + Dump(r.end) + "buildFrame " +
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
    std::size_t readyToStart = seed + 8;
    std::size_t cameraZoom = seed + 10 + 7 * 4;
    std::size_t cloudCount = seed + 10 + 12 * 4;
    std::size_t cloudPicture = cloudCount + 1 + 12;
    std::size_t endHeading = cloudCount + 14 + 5 + 20;
    std::size_t buildFrame = cloudCount + 14 + 5 + 32;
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
        f32(x), f32(-x), f32(heading), u(1, 4), u(3, 4);
    };
    text("VLKREPLY");
    u(1, 2);
    u(std::strlen(GameVersion()), 1), text(GameVersion());
    u(0x01020304, 4);
    u(3, 4), u(1, 1), u(0, 1);
    for (int i = 1; i <= 12; ++i) f32(static_cast<float>(i));
    u(1, 1), f32(10.0f), f32(20.0f), f32(300.0f), u(2, 1);
    u(500, 4), u(1, 1);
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
                EXPECT_EQ(decoded.problem.rfind("it is format version ", 0), 0u) << decoded.problem;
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
        const char* problem;
        std::function<void(Bytes&)> forge;
        bool reseal = true;
    };
    const std::vector<Case> cases = {
        {"it is not a replay file", [](Bytes& f) { f[0] = 'X'; }},
        // Read before the layout, which a newer format may have changed; no checksum needed.
        {"it is format version 7; this game reads version 1",
         [&](Bytes& f) { PutLittleEndian(f, at.formatVersion, 7, 2); }, false},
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
        {"frame 1 lasts 0.3 s", [&](Bytes& f) { PutFrameTime(f, at, 1, 0.3f); }},
        {"frame 1 lasts -0.01 s", [&](Bytes& f) { PutFrameTime(f, at, 1, -0.01f); }},
        {"frame 2's time is not a finite number", [&](Bytes& f) { PutFrameTime(f, at, 2, kNaN); }},
        {"the build frame lasts 0.26 s", [&](Bytes& f) { PutFloat(f, at.buildFrame, 0.26f); }},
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

TEST(RunRecordFileTest, AFileFromANewerGameSaysWhichGameWroteIt) {
    Bytes file = EncodeRunRecord(SmallRecord());
    PutLittleEndian(file, SmallRecordLayout{}.formatVersion, 2, 2);
    file.resize(40);  // whatever a newer layout holds after the game's version

    const DecodedRunRecord decoded = Decode(file);

    EXPECT_EQ(decoded.problem, "it is format version 2; this game reads version 1");
    EXPECT_EQ(decoded.gameVersion, GameVersion());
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

    const std::string path = "resources/last-run.vlkreplay";
    const std::string temp = path + ".tmp";
    ScoreLocation kept;
};

TEST_F(LastRunFileTest, TheLastRunIsKeptBesideTheBestScoreAndReadsBack) {
    EXPECT_EQ(LastRunPath(), path);

    ASSERT_TRUE(SaveLastRun(FullRecord()));
    const DecodedRunRecord loaded = LoadRunRecord(LastRunPath());

    ASSERT_TRUE(loaded.record) << loaded.problem;
    EXPECT_EQ(Dump(*loaded.record), Dump(FullRecord()));
    // Written beside the kept file, then renamed over it.
    EXPECT_EQ(fake::state().writeLog, std::vector<std::string>{temp});
    EXPECT_EQ(OnDisk(temp), std::nullopt);
    EXPECT_TRUE(fake::state().warnings.empty());

    SetBestScoreLocation(ScoreLocation{"/home/p/.local/share/velkora/score.vlk", "", "", ""});
    EXPECT_EQ(LastRunPath(), "/home/p/.local/share/velkora/last-run.vlkreplay");
}

TEST_F(LastRunFileTest, AFailedSaveKeepsTheOldRunAndLogsAWarning) {
    const Bytes old = EncodeRunRecord(SmallRecord());
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    const std::vector<Case> cases = {
        {"the temporary file cannot be written", [this] { fake::state().failWrites.insert(temp); }},
        {"the rename fails", [this] { fake::state().failRenames.insert(path); }},
        {"no usable place",
         [] {
             SetBestScoreLocation(ScoreLocation{"", "", "", "HOME is not set"});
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
        EXPECT_EQ(OnDisk(temp), std::nullopt);
        EXPECT_EQ(fake::state().warnings.size(), 1u);
    }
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

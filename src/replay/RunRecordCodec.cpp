// The layout is the table in docs/replay-files.md. Decoding reads the file once,
// noting the first problem of each kind, and then reports the most telling one: a file
// damaged on the way says its checksum does not match rather than whatever nonsense the
// damage made of a field.
#include "replay/RunRecordCodec.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

constexpr unsigned char kMagic[] = {'V', 'L', 'K', 'R', 'E', 'P', 'L', 'Y'};
constexpr unsigned kCloudPictures = 3;
constexpr int kFrameBytes = 6;
// How runs and literals of a packed byte plane are told apart by their header byte.
constexpr std::size_t kShortestRun = 3;
constexpr std::size_t kLongestRun = 129;
constexpr std::size_t kRunHeaderBase = 126;   // a header of 129 or more: a run of header - 126
constexpr std::size_t kLongestLiteral = 128;  // a header of 127 or less: header + 1 literals
constexpr std::size_t kFingerprintBytes = 32;
constexpr std::size_t kCloudBytes = 13;

constexpr const char* kCutShort = "the file is cut short";
constexpr const char* kChecksumMismatch = "its checksum does not match";

constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ kCrcPolynomial : crc >> 1;
        table[byte] = crc;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

template <typename Bits, typename Float>
Bits BitsOf(Float value) {
    static_assert(sizeof(Bits) == sizeof(Float));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename Float, typename Bits>
Float FromBits(Bits bits) {
    static_assert(sizeof(Bits) == sizeof(Float));
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// --- Writing ----------------------------------------------------------------------------

// Little-endian, byte by byte, so the file is the same whatever machine writes it.
class ByteWriter {
public:
    void U8(std::uint8_t value) { bytes.push_back(value); }
    void U16(std::uint16_t value) { Little(value, 2); }
    void U32(std::uint32_t value) { Little(value, 4); }
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void F32(float value) { U32(BitsOf<std::uint32_t>(value)); }
    void Flag(bool value) { U8(value ? 1 : 0); }

    std::vector<unsigned char> bytes;

private:
    void Little(std::uint64_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
};

void WriteGameVersion(ByteWriter& out, std::string_view gameVersion) {
    const std::size_t length = std::min(gameVersion.size(), kMaxGameVersionBytes);
    out.U8(static_cast<std::uint8_t>(length));
    for (std::size_t i = 0; i < length; ++i) out.U8(static_cast<std::uint8_t>(gameVersion[i]));
}

void WriteCamera(ByteWriter& out, const RecordedCamera& c) {
    for (float value : {c.x, c.y, c.targetX, c.targetY, c.offsetX, c.offsetY, c.rotation, c.zoom,
                        c.targetZoom, c.shakeAmount, c.screenOffsetX, c.screenOffsetY}) {
        out.F32(value);
    }
}

// The game has 25 clouds; a record with more than the file allows is written as it is (up
// to what the count can say), so loading it fails loudly instead of replaying another sky.
void WriteClouds(ByteWriter& out, const std::vector<RecordedCloud>& clouds) {
    const std::size_t count = std::min<std::size_t>(clouds.size(), UINT8_MAX);
    out.U8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        out.F32(clouds[i].x);
        out.F32(clouds[i].y);
        out.F32(clouds[i].size);
        out.U8(clouds[i].picture);
    }
}

void WriteStart(ByteWriter& out, const RunStart& start) {
    out.U32(start.seed);
    out.I32(start.targetsDestroyed);
    out.Flag(start.readyToStart);
    out.Flag(start.builtBeforeSceneUpdate);
    WriteCamera(out, start.camera);
    WriteClouds(out, start.clouds);
}

void WriteFingerprint(ByteWriter& out, const RunFingerprint& f) {
    out.I32(f.frame);
    out.I32(f.score);
    out.I32(f.lives);
    out.F32(f.x);
    out.F32(f.y);
    out.F32(f.heading);
    out.I32(f.missiles);
    out.I32(f.ships);
}

void WriteFrame(ByteWriter& out, const RecordedFrame& frame) {
    out.F32(frame.frameTime);
    out.U16(frame.input);
}

// Byte k of a frame as it is written: the time's four bytes, then the input's two.
std::uint8_t FrameByte(const RecordedFrame& frame, int k) {
    const std::uint64_t bits =
        BitsOf<std::uint32_t>(frame.frameTime) | (std::uint64_t{frame.input} << 32);
    return static_cast<std::uint8_t>(bits >> (8 * k));
}

// Runs of three or more equal bytes as a header (126 + length) and the byte; everything
// else as literals, a header (length - 1) and the bytes.
std::vector<unsigned char> PackBytes(const std::vector<unsigned char>& bytes) {
    std::vector<unsigned char> packed;
    std::size_t literalStart = 0;
    auto flushLiterals = [&](std::size_t end) {
        while (literalStart < end) {
            const std::size_t length = std::min(end - literalStart, kLongestLiteral);
            packed.push_back(static_cast<unsigned char>(length - 1));
            packed.insert(packed.end(), bytes.begin() + literalStart,
                          bytes.begin() + literalStart + length);
            literalStart += length;
        }
    };
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < kLongestRun) ++run;
        if (run < kShortestRun) {
            i += run;
            continue;
        }
        flushLiterals(i);
        packed.push_back(static_cast<unsigned char>(kRunHeaderBase + run));
        packed.push_back(bytes[i]);
        i += run;
        literalStart = i;
    }
    flushLiterals(bytes.size());
    return packed;
}

// Frames go byte plane by byte plane: the high bytes of the times hardly change and most
// frames repeat the input before them, so each plane packs into long runs.
void WriteFrames(ByteWriter& out, const std::vector<RecordedFrame>& frames) {
    out.U32(static_cast<std::uint32_t>(frames.size()));
    std::vector<unsigned char> plane(frames.size());
    for (int k = 0; k < kFrameBytes; ++k) {
        for (std::size_t i = 0; i < frames.size(); ++i) plane[i] = FrameByte(frames[i], k);
        const std::vector<unsigned char> packed = PackBytes(plane);
        out.U32(static_cast<std::uint32_t>(packed.size()));
        out.bytes.insert(out.bytes.end(), packed.begin(), packed.end());
    }
}

// --- Reading ----------------------------------------------------------------------------

// Reads little-endian values and never past the end: a read that does not fit gives 0 and
// marks the file as cut short, and so does every read after it.
class ByteReader {
public:
    ByteReader(const unsigned char* bytes, std::size_t size) : bytes(bytes), size(size) {}

    std::uint8_t U8() { return static_cast<std::uint8_t>(Little(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() { return FromBits<float>(U32()); }
    void Skip(std::size_t length) { at += Fits(length) ? length : 0; }
    std::string Text(std::size_t length) {
        if (!Fits(length)) return "";
        std::string text(reinterpret_cast<const char*>(bytes + at), length);
        at += length;
        return text;
    }

    // Whether `count` items of `each` bytes are still to come; when not, the file is cut
    // short. Asked before memory is set aside for them.
    bool HasRoomFor(std::uint64_t count, std::size_t each) { return Fits(count * each); }

    std::size_t Position() const { return at; }
    std::size_t Left() const { return size - at; }
    bool CutShort() const { return cutShort; }

private:
    bool Fits(std::uint64_t count) {
        if (count > Left()) cutShort = true;
        return !cutShort;
    }
    std::uint64_t Little(std::size_t count) {
        if (!Fits(count)) return 0;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < count; ++i) value |= std::uint64_t{bytes[at + i]} << (8 * i);
        at += count;
        return value;
    }

    const unsigned char* bytes;
    std::size_t size;
    std::size_t at = 0;
    bool cutShort = false;
};

// The fewest bytes `count` frames pack into: per byte plane its length, then runs of the
// longest kind, two bytes for every 129 frames. A file with fewer bytes left is cut short,
// and is known to be before memory is set aside for its frames.
std::uint64_t ShortestPackedFrames(std::uint64_t count) {
    const std::uint64_t runs = (count + kLongestRun - 1) / kLongestRun;
    return kFrameBytes * (4 + 2 * runs);
}

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

bool AllFinite(std::initializer_list<float> values) {
    for (float value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

// Which part of the file a problem is in: "frame 12", "checkpoint 3", "the end state".
struct Where {
    const char* what;
    std::int64_t index = -1;  // -1: the part has only one

    std::string Text() const {
        return index < 0 ? what : std::string(what) + " " + std::to_string(index);
    }
};

std::string Seconds(float value) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(value));
    return seconds;
}

std::string FrameTimeProblem(Where where, float frameTime) {
    if (!std::isfinite(frameTime)) return where.Text() + "'s time is not a finite number";
    return where.Text() + " lasts " + Seconds(frameTime) + " s";
}

// Everything after the format version up to the checksum, read into a record. Reading
// stops as soon as the layout breaks: the file ends early (the reader says so), or it
// claims more than any file of this game holds. A field that holds what no run can is
// noted and reading goes on, so that a damaged file can still be told by its checksum.
class RecordReader {
public:
    explicit RecordReader(ByteReader& in) : in(in) {}

    bool ReadGameVersion() {
        const std::uint8_t length = in.U8();
        if (length > kMaxGameVersionBytes) {
            return Claim("its game version is " + Number(length) + " bytes long");
        }
        gameVersion = in.Text(length);
        return Fits();
    }

    bool ReadRest() {
        if (!(ReadStart() && ReadResult() && ReadFingerprint(record.end, {"the end state"}) &&
              ReadFrame(record.buildFrame, {"the build frame"}) && ReadFrames())) {
            return false;
        }
        CheckFingerprintFrame(record.end.frame, {"the end state"});
        return ReadCheckpoints();
    }

    RunRecord record;
    std::string gameVersion;
    std::string claimProblem;  // a size no file of this game has ("it says it holds 65 clouds")
    std::string valueProblem;  // the first field that holds what no run can

private:
    bool Fits() const { return !in.CutShort() && claimProblem.empty(); }
    bool Claim(std::string problem) {
        claimProblem = std::move(problem);
        return false;
    }
    void NoteValueProblem(std::string problem) {
        if (valueProblem.empty()) valueProblem = std::move(problem);
    }

    bool ReadFlag(const char* name) {
        const std::uint8_t value = in.U8();
        if (value > 1) {
            NoteValueProblem(std::string("its ") + name + " flag is " + Number(value) +
                             ", not 0 or 1");
        }
        return value == 1;
    }

    bool ReadStart() {
        RunStart& start = record.start;
        start.seed = in.U32();
        start.targetsDestroyed = in.I32();
        if (start.targetsDestroyed < 0 || start.targetsDestroyed > kMostTargetsDestroyed) {
            NoteValueProblem("its run starts with " + std::to_string(start.targetsDestroyed) +
                             " target ships destroyed");
        }
        start.readyToStart = ReadFlag("ready-to-start");
        start.builtBeforeSceneUpdate = ReadFlag("built-before-update");
        ReadCamera(start.camera);
        return ReadClouds();
    }

    void ReadCamera(RecordedCamera& c) {
        for (float* field :
             {&c.x, &c.y, &c.targetX, &c.targetY, &c.offsetX, &c.offsetY, &c.rotation, &c.zoom,
              &c.targetZoom, &c.shakeAmount, &c.screenOffsetX, &c.screenOffsetY}) {
            *field = in.F32();
            if (!std::isfinite(*field)) {
                NoteValueProblem("the camera holds a value that is not a finite number");
            }
        }
    }

    bool ReadClouds() {
        const std::uint8_t count = in.U8();
        if (count > kMaxReplayClouds) return Claim("it says it holds " + Number(count) + " clouds");
        if (!in.HasRoomFor(count, kCloudBytes)) return false;
        record.start.clouds.resize(count);
        for (std::size_t i = 0; i < count && Fits(); ++i) {
            RecordedCloud& cloud = record.start.clouds[i];
            cloud.x = in.F32();
            cloud.y = in.F32();
            cloud.size = in.F32();
            cloud.picture = in.U8();
            if (!AllFinite({cloud.x, cloud.y, cloud.size})) {
                NoteValueProblem("cloud " + Number(i) +
                                 " holds a value that is not a finite number");
            }
            if (cloud.picture >= kCloudPictures) {
                NoteValueProblem("cloud " + Number(i) + " has picture " + Number(cloud.picture));
            }
        }
        return Fits();
    }

    bool ReadResult() {
        record.result.bestScore = in.I32();
        record.result.isNewHighScore = ReadFlag("new-high-score");
        record.pausedSeconds = in.F32();
        // Written so that NaN fails it too.
        if (!(record.pausedSeconds >= 0.0f && record.pausedSeconds <= kMostPausedSeconds)) {
            NoteValueProblem("its run stood paused for " + Seconds(record.pausedSeconds) + " s");
        }
        return Fits();
    }

    bool ReadFingerprint(RunFingerprint& f, Where where) {
        f.frame = in.I32();
        f.score = in.I32();
        f.lives = in.I32();
        f.x = in.F32();
        f.y = in.F32();
        f.heading = in.F32();
        f.missiles = in.I32();
        f.ships = in.I32();
        if (!AllFinite({f.x, f.y, f.heading})) {
            NoteValueProblem(where.Text() + " holds a value that is not a finite number");
        }
        CheckFingerprintCounts(f, where);
        return Fits();
    }

    // The numbers the game-over screen and the replay's checks compute with, within what a
    // run reaches.
    void CheckFingerprintCounts(const RunFingerprint& f, Where where) {
        const std::string what = where.Text();
        if (f.score < 0) NoteValueProblem(what + " has a score of " + std::to_string(f.score));
        if (f.lives < 0 || f.lives > kMostLives) {
            NoteValueProblem(what + " has " + std::to_string(f.lives) + " lives");
        }
        if (f.missiles < 0 || f.missiles > kMostMissilesInFlight) {
            NoteValueProblem(what + " has " + std::to_string(f.missiles) + " missiles in flight");
        }
        if (f.ships < 0 || f.ships > kMostTargetShips) {
            NoteValueProblem(what + " has " + std::to_string(f.ships) + " target ships");
        }
    }

    // Taken as the run goes: none before its start or past its end. Whether it is.
    bool CheckFingerprintFrame(std::int32_t frame, Where where) {
        const std::size_t frames = record.frames.size();
        if (frame >= 0 && static_cast<std::size_t>(frame) <= frames) return true;
        NoteValueProblem(where.Text() + " is at frame " + std::to_string(frame) + " of a run of " +
                         Number(frames));
        return false;
    }

    bool ReadFrame(RecordedFrame& frame, Where where) {
        frame.frameTime = in.F32();
        frame.input = in.U16();
        CheckFrame(frame, where);
        return Fits();
    }

    void CheckFrame(const RecordedFrame& frame, Where where) {
        // Written so that NaN fails it too.
        if (!(frame.frameTime >= 0.0f && frame.frameTime <= kLongestRecordedFrameTime)) {
            NoteValueProblem(FrameTimeProblem(where, frame.frameTime));
        }
        if (frame.input & kUnusedInputBits) {
            NoteValueProblem(where.Text() + " holds input this game never records");
        }
    }

    bool ReadFrames() {
        const std::uint32_t count = in.U32();
        if (count > kMostRecordedFrames)
            return Claim("it says it holds " + Number(count) + " frames");
        if (!in.HasRoomFor(ShortestPackedFrames(count), 1)) return false;
        std::vector<std::uint64_t> bits(count);
        std::vector<unsigned char> plane;
        for (int k = 0; k < kFrameBytes && Fits(); ++k) {
            if (!ReadPlane(count, plane)) return false;
            for (std::uint32_t i = 0; i < count; ++i) bits[i] |= std::uint64_t{plane[i]} << (8 * k);
        }
        record.frames.resize(count);
        for (std::uint32_t i = 0; i < count && Fits(); ++i) {
            RecordedFrame& frame = record.frames[i];
            frame.frameTime = FromBits<float>(static_cast<std::uint32_t>(bits[i]));
            frame.input = static_cast<std::uint16_t>(bits[i] >> 32);
            CheckFrame(frame, {"frame", i});
        }
        return Fits();
    }

    // One byte plane: its packed length, then runs and literals that make exactly `count`
    // bytes. Packed bytes that end early are a file cut short; ones that make too many, or
    // hold a header no packing writes, a plane packed wrongly.
    bool ReadPlane(std::uint32_t count, std::vector<unsigned char>& plane) {
        const std::uint32_t packedLength = in.U32();
        const std::string packed = in.Text(packedLength);
        if (!Fits()) return false;
        plane.clear();
        plane.reserve(count);
        for (std::size_t at = 0; at < packed.size();) {
            const auto header = static_cast<unsigned char>(packed[at++]);
            const bool isRun = header > kRunHeaderBase + 2;
            const std::size_t length = isRun ? header - kRunHeaderBase : std::size_t{header} + 1;
            const std::size_t bytesTaken = isRun ? 1 : length;
            if (header == kLongestLiteral || plane.size() + length > count) {
                return Claim("its frames are packed wrongly");
            }
            if (at + bytesTaken > packed.size()) return Claim(kCutShort);
            if (isRun) {
                plane.insert(plane.end(), length, static_cast<unsigned char>(packed[at]));
            } else {
                plane.insert(plane.end(), packed.begin() + at, packed.begin() + at + length);
            }
            at += bytesTaken;
        }
        if (plane.size() < count) return Claim(kCutShort);
        return true;
    }

    bool ReadCheckpoints() {
        const std::uint32_t count = in.U32();
        const std::size_t frames = record.frames.size();
        if (count > frames + 1) {
            return Claim("it says it holds " + Number(count) + " checkpoints for " +
                         Number(frames) + " frames");
        }
        if (!in.HasRoomFor(count, kFingerprintBytes)) return false;
        record.checkpoints.resize(count);
        for (std::uint32_t i = 0; i < count && Fits(); ++i) {
            ReadFingerprint(record.checkpoints[i], {"checkpoint", i});
            CheckCheckpointFrame(i);
        }
        return Fits();
    }

    // Checkpoints are taken as the run goes: each after the one before, none past its end.
    void CheckCheckpointFrame(std::size_t i) {
        const std::int32_t frame = record.checkpoints[i].frame;
        if (!CheckFingerprintFrame(frame, {"checkpoint", static_cast<std::int64_t>(i)})) return;
        if (i > 0 && frame <= record.checkpoints[i - 1].frame) {
            NoteValueProblem("checkpoint " + Number(i) + " is at frame " + std::to_string(frame) +
                             ", not after frame " +
                             std::to_string(record.checkpoints[i - 1].frame));
        }
    }

    ByteReader& in;
};

DecodedRunRecord Refused(std::string problem, std::string gameVersion = "") {
    DecodedRunRecord decoded;
    decoded.problem = std::move(problem);
    decoded.gameVersion = std::move(gameVersion);
    return decoded;
}

// A file too short to hold the magic is only cut short if what it has matches it.
std::string MagicProblem(const unsigned char* bytes, std::size_t size) {
    const std::size_t compared = std::min(size, sizeof kMagic);
    if (!std::equal(bytes, bytes + compared, kMagic)) return "it is not a replay file";
    return compared < sizeof kMagic ? kCutShort : "";
}

// A file of an earlier format was recorded by a game whose simulation went differently: it
// is refused for what it is, not replayed into a divergence.
std::string FormatVersionProblem(std::uint16_t version, const std::string& gameVersion) {
    const std::string named = gameVersion.empty() ? "" : " (" + gameVersion + ")";
    if (version < kReplayFormatVersion) return "it was recorded by an older VELKORA" + named;
    return "it was recorded by a newer VELKORA" + named + ", of replay format " + Number(version);
}

// Whether the file's last four bytes are the checksum of all before them: a file whose
// layout breaks is then whole as written, and what it claims is the problem.
bool EndsWithItsChecksum(const unsigned char* bytes, std::size_t size) {
    if (size < 4) return false;
    ByteReader end(bytes + size - 4, 4);
    return end.U32() == ReplayChecksum(bytes, size - 4);
}

// After the record: the layout, then the checksum, then nothing more, then the fields.
DecodedRunRecord Judge(const unsigned char* bytes, std::size_t size, ByteReader& in,
                       RecordReader& body) {
    const std::string& version = body.gameVersion;
    if (in.CutShort()) return Refused(kCutShort, version);
    if (!body.claimProblem.empty()) {
        return Refused(EndsWithItsChecksum(bytes, size) ? body.claimProblem : kChecksumMismatch,
                       version);
    }
    const std::size_t checksumAt = in.Position();
    const std::uint32_t checksum = in.U32();
    if (in.CutShort()) return Refused(kCutShort, version);
    if (checksum != ReplayChecksum(bytes, checksumAt)) return Refused(kChecksumMismatch, version);
    if (in.Left() > 0) {
        const std::size_t extra = in.Left();
        return Refused("it has " + Number(extra) + (extra == 1 ? " byte" : " bytes") +
                           " left over after its checksum",
                       version);
    }
    if (!body.valueProblem.empty()) return Refused(body.valueProblem, version);
    DecodedRunRecord decoded;
    decoded.record = std::move(body.record);
    decoded.gameVersion = version;
    return decoded;
}

}  // namespace

std::uint32_t ReplayChecksum(const unsigned char* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::vector<unsigned char> EncodeRunRecord(const RunRecord& record, std::string_view gameVersion) {
    ByteWriter out;
    out.bytes.reserve(128 + record.frames.size() * kFrameBytes +
                      record.checkpoints.size() * kFingerprintBytes);
    for (unsigned char byte : kMagic) out.U8(byte);
    out.U16(kReplayFormatVersion);
    WriteGameVersion(out, gameVersion);
    WriteStart(out, record.start);
    out.I32(record.result.bestScore);
    out.Flag(record.result.isNewHighScore);
    out.F32(record.pausedSeconds);
    WriteFingerprint(out, record.end);
    WriteFrame(out, record.buildFrame);
    WriteFrames(out, record.frames);
    out.U32(static_cast<std::uint32_t>(record.checkpoints.size()));
    for (const RunFingerprint& checkpoint : record.checkpoints) WriteFingerprint(out, checkpoint);
    out.U32(ReplayChecksum(out.bytes.data(), out.bytes.size()));
    return std::move(out.bytes);
}

DecodedRunRecord DecodeRunRecord(const unsigned char* bytes, std::size_t size) {
    if (std::string problem = MagicProblem(bytes, size); !problem.empty()) return Refused(problem);
    ByteReader in(bytes, size);
    in.Skip(sizeof kMagic);
    const std::uint16_t formatVersion = in.U16();
    if (in.CutShort()) return Refused(kCutShort);
    RecordReader body(in);
    // The magic, the format version and the game's version keep their places in every
    // format, so even a file from a newer game says which game wrote it.
    const bool versionRead = body.ReadGameVersion();
    if (formatVersion != kReplayFormatVersion) {
        return Refused(FormatVersionProblem(formatVersion, body.gameVersion), body.gameVersion);
    }
    if (versionRead) body.ReadRest();
    return Judge(bytes, size, in, body);
}

std::string WhyNotAReplayFile(const RunRecord& record) {
    auto fits = [](float frameTime) {
        return frameTime >= 0.0f && frameTime <= kLongestRecordedFrameTime;
    };
    if (!fits(record.buildFrame.frameTime)) {
        return FrameTimeProblem(Where{"the build frame"}, record.buildFrame.frameTime);
    }
    for (std::size_t i = 0; i < record.frames.size(); ++i) {
        if (!fits(record.frames[i].frameTime)) {
            return FrameTimeProblem(Where{"frame", static_cast<std::int64_t>(i)},
                                    record.frames[i].frameTime);
        }
    }
    return "";
}

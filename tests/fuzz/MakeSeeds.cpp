// The fuzz targets' seed files, written by the game's own encoders: a few small replays of
// different shapes, a few best-score files and a few settings files. "write FOLDER" writes
// them into FOLDER/<target>/; "check FOLDER" fails, naming the file, when one there is not
// what the encoder writes today (the format changed: write them again).
// Usage: fuzz_make_seeds write|check tests/fuzz/corpus
#include <raylib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay/RunRecordCodec.hpp"
#include "replay/RunRecordFile.hpp"
#include "settings/Settings.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

struct Seed {
    std::string path;  // under the corpus folder
    Bytes bytes;
};

// Frame times a few microseconds either side of 1/60 s, as a real machine times them, from a
// generator whose numbers are the same on every machine and library.
class Jitter {
public:
    float Next() {
        state = state * 1664525u + 1013904223u;
        return 1.0f / 60.0f + static_cast<float>(static_cast<int>(state >> 24) - 128) * 1e-7f;
    }

private:
    std::uint32_t state = 7;
};

RunFingerprint Fingerprint(std::int32_t frame, std::int32_t score, std::int32_t lives) {
    return RunFingerprint{frame, score, lives, 0.5f * frame, -0.25f * frame, 0.01f * frame, 1, 0};
}

RunRecord ShortRun() {
    RunRecord record;
    record.start.seed = 0x01020304;
    record.start.targetsDestroyed = 3;
    record.start.readyToStart = true;
    record.start.camera = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    record.start.clouds = {{10.0f, 20.0f, 300.0f, 2}};
    record.result = {500, true};
    record.buildFrame = {1.0f / 60.0f, 0};
    record.frames = {{1.0f / 60.0f, 0x0001}, {1.0f / 30.0f, 0x0010}, {0.25f, 0x03FF}};
    record.checkpoints = {Fingerprint(0, 0, 3), Fingerprint(2, 10, 2)};
    record.end = Fingerprint(3, 150, 0);
    return record;
}

// Ten seconds of play at 60 frames a second: 25 clouds, a checkpoint every second, input
// that changes every so often.
RunRecord TenSeconds() {
    RunRecord record;
    record.start.seed = 424242;
    record.start.builtBeforeSceneUpdate = true;
    record.start.camera = {0, 0, 640, 360, 640, 360, 0, 0.75f, 0.75f, 0, 0, 0};
    for (std::uint8_t i = 0; i < 25; ++i) {
        record.start.clouds.push_back({i * 120.5f, -i * 33.0f, 150.0f + i, std::uint8_t(i % 3)});
    }
    Jitter jitter;
    std::uint16_t input = 0;
    for (int i = 0; i < 600; ++i) {
        if (i % 37 == 0) input = static_cast<std::uint16_t>((input * 5 + 3) & 0x03FF);
        record.frames.push_back({jitter.Next(), input});
        if (i % 60 == 0) record.checkpoints.push_back(Fingerprint(i, i / 6, 3 - i / 240));
    }
    record.result = {12500, false};
    record.end = Fingerprint(600, 110, 0);
    return record;
}

// A steady clock and a held key: every byte plane packs into long runs, one of 131 bytes.
RunRecord SteadyFrames() {
    RunRecord record;
    record.start.seed = 9;
    for (int i = 0; i < 131 + 129 + 3; ++i) record.frames.push_back({1.0f / 60.0f, 0x0004});
    record.checkpoints = {Fingerprint(0, 0, 3)};
    record.end = Fingerprint(263, 20, 0);
    return record;
}

// Every count and number at the most a run reaches.
RunRecord AtTheLimits() {
    RunRecord record;
    record.start.seed = 0xFFFFFFFFu;
    record.start.targetsDestroyed = kMostTargetsDestroyed;
    for (std::size_t i = 0; i < kMaxReplayClouds; ++i) {
        record.start.clouds.push_back({-1e30f, 1e30f, 0.0f, std::uint8_t(i % 3)});
    }
    record.result = {2147483647, true};
    for (int i = 0; i < 8; ++i) {
        record.frames.push_back({i % 2 ? 0.25f : 0.0f, static_cast<std::uint16_t>(0x03FF >> i)});
    }
    for (int i = 0; i <= 8; ++i) {
        record.checkpoints.push_back({i, 2147483647, kMostLives, -0.0f, 1.0f / 60.0f, 6.2831853f,
                                      kMostMissilesInFlight, kMostTargetShips});
    }
    record.end = record.checkpoints.back();
    return record;
}

Bytes BestScoreFile(std::int32_t score) {
    const auto bits = static_cast<std::uint32_t>(score);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

Bytes TextFile(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Every setting away from its default, and controls rebound on both devices.
Settings EverythingChanged() {
    Settings s;
    s.musicVolume = 30;
    s.effectsVolume = 0;
    s.fullscreen = true;
    s.windowWidth = 1920;
    s.windowHeight = 1080;
    s.screenEffect = ScreenEffect::Soft;
    s.screenShake = ScreenShake::Off;
    s.flashes = Flashes::Reduced;
    s.vibration = Vibration::Low;
    Rebind(s.bindings, Action::TurnLeft, InputCode{InputCode::Kind::Key, KEY_LEFT});
    Rebind(s.bindings, Action::Fire, InputCode{InputCode::Kind::Key, KEY_SPACE});
    Rebind(s.bindings, Action::Flare,
           InputCode{InputCode::Kind::PadButton, GAMEPAD_BUTTON_RIGHT_FACE_UP});
    s.bindings.Of(Action::Mute, Device::Gamepad) = {
        InputCode{InputCode::Kind::PadButton, GAMEPAD_BUTTON_LEFT_THUMB}};
    return s;
}

// What a player's editor may leave: comments, odd spacing and case, CRLF, and lines the game
// cannot use.
constexpr const char* kHandEdited =
    "# mine\r\n"
    "  music_volume=40  \r\n"
    "Screen_Shake = Reduced\r\n"
    "key.turn_left = left, a\r\n"
    "pad.mute = none\r\n"
    "\r\n"
    "effects_volume = 75\r\n"
    "key.fire = PAD_A\r\n"
    "window_width\r\n"
    "music_volume = 10\r\n";

// A file that would leave no control free: every action on W and on the gamepad's A.
std::string EveryActionOnOneKey() {
    std::string text;
    for (int i = 0; i < kActionCount; ++i) {
        const std::string key(ActionKey(static_cast<Action>(i)));
        text += "key." + key + " = W\npad." + key + " = PAD_A\n";
    }
    return text;
}

std::vector<Seed> Seeds() {
    const std::string longestVersion(kMaxGameVersionBytes, '9');
    return {
        {"replay_decoder/empty-run.vlkreplay", EncodeRunRecord(RunRecord{}, "0.1.0")},
        {"replay_decoder/short-run.vlkreplay", EncodeRunRecord(ShortRun(), "0.1.0")},
        {"replay_decoder/ten-seconds.vlkreplay", EncodeRunRecord(TenSeconds(), "0.1.0")},
        {"replay_decoder/steady-frames.vlkreplay", EncodeRunRecord(SteadyFrames(), "")},
        {"replay_decoder/at-the-limits.vlkreplay", EncodeRunRecord(AtTheLimits(), longestVersion)},
        // The verifier replays only this game's own files.
        {"replay_simulation/short-run.vlkreplay", EncodeRunRecord(ShortRun())},
        {"replay_simulation/ten-seconds.vlkreplay", EncodeRunRecord(TenSeconds())},
        {"replay_simulation/steady-frames.vlkreplay", EncodeRunRecord(SteadyFrames())},
        {"best_score/zero.vlk", BestScoreFile(0)},
        {"best_score/a-good-run.vlk", BestScoreFile(12500)},
        {"best_score/the-most.vlk", BestScoreFile(2147483647)},
        {"best_score/negative.vlk", BestScoreFile(-1)},
        {"best_score/cut-short.vlk", {0x10, 0x27, 0x00}},
        {"settings_reader/defaults.ini", TextFile(FormatSettings(Settings{}))},
        {"settings_reader/everything-changed.ini", TextFile(FormatSettings(EverythingChanged()))},
        {"settings_reader/hand-edited.ini", TextFile(kHandEdited)},
        {"settings_reader/every-action-on-one-key.ini", TextFile(EveryActionOnOneKey())},
    };
}

Bytes Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "check") != 0)) {
        std::fprintf(stderr, "usage: %s write|check CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const bool write = std::strcmp(argv[1], "write") == 0;
    int stale = 0;
    for (const Seed& seed : Seeds()) {
        const std::filesystem::path path = std::filesystem::path(argv[2]) / seed.path;
        if (write) {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(seed.bytes.data()),
                       static_cast<std::streamsize>(seed.bytes.size()));
        } else if (Read(path) != seed.bytes) {
            std::printf("%s is not what the encoder writes today; write the seeds again\n",
                        path.string().c_str());
            ++stale;
        }
    }
    return stale == 0 ? 0 : 1;
}

// The test-facing side of the fake raylib: its state, the end of a frame, and the helpers
// tests use to give input and read the logs.
#include "FakeRaylib.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "FakeLedger.hpp"

namespace fake {
namespace {

State g_state;

// What raylib's PollInputEvents does at the end of a frame: this frame's state becomes the
// previous one, then the events since arrive (here: taps let go, then the frame script).
void PollInput() {
    ledger::Ledger& ledger = ledger::Get();
    // raylib checks its exit key while it polls, so even a tap of ESC is seen.
    if (g_state.keysDown.count(KEY_ESCAPE) > 0) ledger.exitKeySeen = true;
    // The copies are taken before the taps are let go. A key tapped in frame 3 is then in
    // keysBefore but no longer in keysDown in frame 4, which is how a release shows.
    ledger.keysBefore = g_state.keysDown;
    ledger.buttonsBefore = g_state.buttonsDown;
    ledger.mouseBefore = g_state.mousePosition;
    // Gamepad buttons have no taps: they stay down until released or unplugged.
    // IsGamepadButtonPressed compares against this copy.
    for (int pad = 0; pad < kFakeGamepads; ++pad) {
        ledger.gamepadButtonsBefore[pad] = g_state.gamepads[pad].buttonsDown;
    }
    for (int key : ledger.tappedKeys) g_state.keysDown.erase(key);
    for (int button : ledger.tappedButtons) g_state.buttonsDown.erase(button);
    ledger.tappedKeys.clear();
    ledger.tappedButtons.clear();
    ledger.keyArrivals.clear();
    ledger.keysHandedOut.clear();
    ledger.repeatedKeys.clear();
    // Moves the request along by one frame: asked for in frame 5, it is reported in frame 6 and
    // cleared again by the poll after that.
    ledger.windowResized = ledger.resizePending;
    ledger.resizePending = false;
}

void AdvanceClock() {
    ledger::Ledger& ledger = ledger::Get();
    // Without this, the last scheduled time would stay in force after the schedule runs out. With
    // frameTimes {0.5} and frameTime 0.1, the clock gains 0.5 and then 0.1 per frame.
    ledger.scheduledFrameTime.reset();
    if (!g_state.frameTimes.empty()) {
        ledger.scheduledFrameTime = g_state.frameTimes.front();
        g_state.frameTimes.pop_front();
    }
    g_state.time += ledger.scheduledFrameTime.value_or(g_state.frameTime);
    ++g_state.frame;
}

}  // namespace

bool AssetCounts::operator==(const AssetCounts& o) const {
    // A counter left out here would be ignored by comparisons, so a new field has to be added.
    return textures == o.textures && sounds == o.sounds && music == o.music && fonts == o.fonts &&
           shaders == o.shaders && renderTextures == o.renderTextures &&
           soundAliases == o.soundAliases;
}

State& state() {
    return g_state;
}

void Reset() {
    g_state = State{};
    ledger::Reset();
}

// The order matters: the clock moves first, so the script gets the new frame's number, and the
// poll and log clearing come before the script, so its input counts as new and its log entries are
// kept.
void NextFrame() {
    AdvanceClock();
    PollInput();
    if (!g_state.keepLogsAcrossFrames) {
        g_state.draws.clear();
        g_state.audio.clear();
    }
    if (g_state.frameScript) g_state.frameScript(g_state.frame);
}

void StartLikeRaylib(float startupSeconds) {
    // The current frame lasts zero seconds and the startup time goes ahead of any schedule: with
    // 2.0 given and frameTimes {0.1}, the following frames take 2.0 and then 0.1.
    ledger::Get().scheduledFrameTime = 0.0f;
    g_state.frameTimes.push_front(startupSeconds);
}

void Hold(int key) {
    // Only a key that was up counts as an arrival, so holding it twice queues one press.
    if (g_state.keysDown.insert(key).second) ledger::Get().keyArrivals.push_back(key);
    // Turns an earlier tap into a hold; otherwise the next poll would let the key go.
    ledger::Get().tappedKeys.erase(key);
}

void Release(int key) {
    // The arrival stays queued, so a key pressed and released within one frame is still listed
    // until the next poll.
    g_state.keysDown.erase(key);
    ledger::Get().tappedKeys.erase(key);
    ledger::Get().repeatedKeys.erase(key);
}

void Tap(int key) {
    // Tapping a key that is already held does nothing, so the next poll does not end the hold.
    if (g_state.keysDown.insert(key).second) {
        ledger::Get().tappedKeys.insert(key);
        ledger::Get().keyArrivals.push_back(key);
    }
}

void RepeatKey(int key) {
    if (g_state.keysDown.count(key) > 0) ledger::Get().repeatedKeys.insert(key);
}

void DropFiles(std::vector<std::string> paths) {
    for (std::string& path : paths) g_state.droppedFiles.push_back(std::move(path));
}

void HoldButton(int button) {
    g_state.buttonsDown.insert(button);
    ledger::Get().tappedButtons.erase(button);
}

void ReleaseButton(int button) {
    g_state.buttonsDown.erase(button);
    ledger::Get().tappedButtons.erase(button);
}

void TapButton(int button) {
    if (g_state.buttonsDown.insert(button).second) ledger::Get().tappedButtons.insert(button);
}

void MoveMouse(Vector2 to) {
    g_state.mousePosition = to;
}

void ResizeWindow(int width, int height) {
    ledger::Get().screenWidth = width;
    ledger::Get().screenHeight = height;
    // Set directly, unlike resizePending, so the frame under way sees it. The next poll overwrites
    // it, so call this after NextFrame or from the frame script.
    ledger::Get().windowResized = true;
}
Vector2 WindowPosition() {
    return Vector2{static_cast<float>(ledger::Get().windowX),
                   static_cast<float>(ledger::Get().windowY)};
}

std::string PathOf(Texture2D texture) {
    // The built-in font never went through MakeTexture, so the ledger has no path for it.
    if (texture.id == kDefaultFontTextureId) return "<default font>";
    return ledger::TexturePath(texture.id);
}
std::string PathOf(Sound sound) {
    return ledger::AudioPath(sound.stream.buffer);
}
std::string PathOf(Music music) {
    return ledger::AudioPath(music.stream.buffer);
}

// Returns copies in call order, which stay valid when NextFrame clears the log.
std::vector<DrawCall> DrawsOf(const std::string& function) {
    std::vector<DrawCall> result;
    std::copy_if(g_state.draws.begin(), g_state.draws.end(), std::back_inserter(result),
                 [&](const DrawCall& c) { return c.function == function; });
    return result;
}

std::vector<AudioCall> AudioOf(const std::string& function) {
    std::vector<AudioCall> result;
    std::copy_if(g_state.audio.begin(), g_state.audio.end(), std::back_inserter(result),
                 [&](const AudioCall& c) { return c.function == function; });
    return result;
}

std::vector<std::string> AudioAssetsOf(const std::string& function) {
    std::vector<std::string> result;
    for (const AudioCall& call : AudioOf(function)) result.push_back(call.asset);
    return result;
}

// Builds the bare frame of a TrueType file: a 12-byte header, seven 16-byte directory records and
// seven 8-byte tables of zeros, 124 + 56 = 180 bytes. It holds no glyphs.
std::vector<unsigned char> FontFileImage() {
    const char* tags[] = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp"};
    constexpr unsigned kTables = 7, kTableLength = 8;
    const unsigned directoryEnd = 12 + 16 * kTables;
    std::vector<unsigned char> bytes(directoryEnd + kTables * kTableLength, 0);
    // Font files are big-endian, so the highest byte goes first: 124 is written as 0, 0, 0, 124.
    const auto put32 = [&bytes](std::size_t at, unsigned value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
    };
    put32(0, 0x00010000u);
    // The low byte of the 16-bit table count at offset 4; the high byte is already zero.
    bytes[5] = kTables;
    for (unsigned i = 0; i < kTables; ++i) {
        const std::size_t record = 12 + 16 * i;
        // Copies the four letters without the terminator. The checksum after them, at record + 4,
        // stays zero.
        std::memcpy(&bytes[record], tags[i], 4);
        // Tables follow the directory back to back: the first starts at 124, the last at 172 and
        // ends at 180, the size of the buffer.
        put32(record + 8, directoryEnd + i * kTableLength);
        put32(record + 12, kTableLength);
    }
    return bytes;
}

}  // namespace fake

// Everything a run is made of, so that it can be played again exactly: the random seed
// and the world it started from, then the time and the player's input of every frame.
// Checkpoints of the game state, one per second and one at the game over, let a replay
// tell whether it went the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "input/PlayerInput.hpp"

// One cloud as the run found it: where it drifts, and how it looks.
struct RecordedCloud {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    std::uint8_t picture = 0;  // 0, 1 or 2: which of the three cloud pictures
};

// The camera as the run found it. It follows the fighter from the first frame, but its
// zoom, its wobble and where it stood decide which clouds are recycled, and with them the
// random numbers the run draws.
struct RecordedCamera {
    float x = 0.0f;  // the translation it follows from
    float y = 0.0f;
    float targetX = 0.0f;  // the view's Camera2D
    float targetY = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float rotation = 0.0f;
    float zoom = 0.0f;
    float targetZoom = 0.0f;
    float shakeAmount = 0.0f;
    float screenOffsetX = 0.0f;
    float screenOffsetY = 0.0f;
};

// What a run starts from besides the seed.
struct RunStart {
    std::uint32_t seed = 0;
    std::int32_t targetsDestroyed = 0;
    bool readyToStart = false;  // the intro had been seen before
    // The frame that built the run updated it once, too (a click on the menu's START GAME);
    // a run built by the gamepad's A on the menu or by a restart only has the rest of that
    // frame (the camera) to come. Recorded as it happened, not guessed at the build.
    bool builtBeforeSceneUpdate = false;
    RecordedCamera camera;
    std::vector<RecordedCloud> clouds;
};

// One frame of a run: how long it took and what the player asked for.
struct RecordedFrame {
    float frameTime = 0.0f;
    std::uint16_t input = 0;  // PackInput's bits
};

// A summary of the game state that two runs share only if they went the same way.
struct RunFingerprint {
    std::int32_t frame = 0;  // frames of the run played before it was taken
    std::int32_t score = 0;
    std::int32_t lives = 0;
    float x = 0.0f;  // the fighter's position and heading
    float y = 0.0f;
    float heading = 0.0f;
    std::int32_t missiles = 0;  // missiles in flight
    std::int32_t ships = 0;     // target ships on the field

    bool operator==(const RunFingerprint& other) const;
    bool operator!=(const RunFingerprint& other) const { return !(*this == other); }
};

// What the game-over screen of the run showed.
struct RunResult {
    std::int32_t bestScore = 0;
    bool isNewHighScore = false;
};

struct RunRecord {
    RunStart start;
    RecordedFrame buildFrame;  // the frame the run was built in
    std::vector<RecordedFrame> frames;
    std::vector<RunFingerprint> checkpoints;  // the state at the start of every second
    RunFingerprint end;                       // the state at the game over
    RunResult result;
    // How long the run stood still, paused, between its build and its end: not stepped, so
    // not in the frames, but time the run took on the clock.
    float pausedSeconds = 0.0f;
};

// The longest frame a record holds: the world never steps further in one frame (a machine
// put to sleep in the middle of a run wakes an hour on at most), so every run fits a file.
inline constexpr float kLongestRecordedFrameTime = 3600.0f;

// More frames than this (four hours at 240 frames a second) and a run is no longer
// recorded; a replay file saying it holds more is refused.
inline constexpr std::uint32_t kMostRecordedFrames = 4u * 60u * 60u * 240u;

// What a run's numbers reach, so that a replay file holding more is refused before the
// game computes with them: the count of target ships destroyed stops rising at 6, the
// fighter has at most 3 lives, one target ship is on the field at a time, and the launcher
// keeps far fewer missiles than this in the air.
inline constexpr std::int32_t kMostTargetsDestroyed = 6;
inline constexpr std::int32_t kMostLives = 3;
inline constexpr std::int32_t kMostTargetShips = 1;
inline constexpr std::int32_t kMostMissilesInFlight = 100;

// The fields of the input record that steer a run, as bits; the rest (the pointer, pause,
// mute, fullscreen, the menu's focus) never reaches the run: the play scene has nothing
// to click.
std::uint16_t PackInput(const PlayerInput& input);
PlayerInput UnpackInput(std::uint16_t bits);
// Bits PackInput never sets: a record holding one was not written by this game.
inline constexpr std::uint16_t kUnusedInputBits = 0xFC00;

// Watching a recorded run: the main loop hands each frame of a replay to this, and it steps
// the world through the record's frames, each at its recorded time and with its recorded
// input, instead of the player's.
#pragma once

#include <functional>

class GameplayScene;

// One frame of a replay: one recorded frame, four while F is held, stepped through
// `stepWorld` (the main loop's own step of the clouds, the scene and the camera) with the
// recorded time and input in place of the player's. ENTER or R ends the replay; so does
// the replayed run's game over or the end of the record, whichever comes first. The
// player's own input is back when this returns.
void PlayReplayFrames(GameplayScene& gameplay, const std::function<void()>& stepWorld);

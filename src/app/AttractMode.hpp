// The main menu left alone plays the player's best run (else the last run) behind its
// buttons, as arcade cabinets play a demo: the run in a gameplay scene of its own, replayed
// as R replays it, its heads-up display hidden and its sounds under the menu's music. Any
// input stops it at once, and the menu, the clouds and the camera are put back as they were.
#pragma once

// Once a frame, after the input is read and before anything moves: any input, a dropped
// file or a scene other than the main menu stops attract mode, so the frame goes on as if
// it had never run.
void StopAttractModeOnInput();
// True while attract mode steps the world in place of the main loop's own step.
bool AttractModeRunning();
// One frame of attract mode: the replay's step of the clouds, its run and the camera, then
// the menu's own update with the player's (empty) input.
void StepAttractMode();
// Once a frame, after the world has stepped: counts how long the menu has been left alone
// and starts attract mode after kAttractIdleSeconds, when there is a run to show.
void UpdateAttractIdleClock();
// Over the world and under the menu's own interface: which run is shown, and its score.
void DrawAttractCaption();
// The world behind the menu's: the shown run's fighter, missiles and ships.
void DrawAttractWorld();
// Stops attract mode, if running, and forgets the idle time: the game is shutting down or
// starting afresh.
void EndAttractMode();

inline constexpr float kAttractIdleSeconds = 20.0f;

// The heads-up display of a run and of its game-over screen: one factory per element,
// each returning the element built with its looks, its starting state and the animation
// that drives it, and the score event that updates the score lines.
#pragma once

#include <raylib.h>

#include <memory>
#include <string>

#include "entities/GameplaySession.hpp"
#include "gameplay/SceneNames.hpp"
#include "input/Bindings.hpp"
#include "input/PlayerInput.hpp"
#include "scene/Scene.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Animation.hpp"
#include "ui/Label.hpp"

// ---- The display of a run (fonts: the UI font of DefaultData) ----

// A white flash over everything (layer 100), fading out over 2 s once restarted: a target
// ship exploding, a new high score. Visible and clear until then.
std::unique_ptr<AnimatedSolidColor> CreateBossExplosionFlash();
// The target-ship announcement low on the screen; its text and its shadow blink together
// while it loops every 3 s. Hidden and idle; the ship manager writes it and shows it.
std::unique_ptr<AnimatedLabel> CreateBossEnterLabel(Font uiFont);
// The intro messages' line at the top; empty (so it draws nothing) until the pre-play
// state writes a message into it.
std::unique_ptr<Label> CreateIntroMessage(Font uiFont);
// The control picture: once restarted it rises from y 560 to rest at y 360, overshooting a
// little, while fading in over 1 s. Hidden, idle and transparent until then.
std::unique_ptr<AnimatedTextureImage> CreateControlImage(Texture2D controlTexture);
// "SCORE: 0" at the top; each restart swells it to 48 px and shrinks it back to 32 within
// 0.5 s. Hidden until play starts.
std::unique_ptr<AnimatedLabel> CreateScoreText(Font uiFont);
// The line under the score naming the last score event; each restart shows it at full
// strength and fades it out over 3 s. Visible but transparent and empty until then.
std::unique_ptr<AnimatedLabel> CreateScoreContext(Font uiFont);
// A dull red flash when the player is hit, from alpha 100 to 0 within 0.5 s once restarted.
std::unique_ptr<AnimatedSolidColor> CreateDamageFlash();

// The run's text of the score line: "SCORE: " and the score in plain decimal.
std::string ScoreLineText(int score);

// Adds points to the run and shows them: the score line gets the new total and pops, the
// context line shows `text` and fades out. A missing line is skipped; the points count
// even while the score line is hidden (the intro, the game-over screen). A second event
// during the animations restarts them with the new texts.
void ApplyScore(Scene& scene, GameplaySession& session, int points, const std::string& text);

// ---- The game-over screen (fonts: the UI font of DefaultData) ----

// A dark veil below every other element (layer -1), already playing: it fades in from
// alpha 0 to 80 within 1 s.
std::unique_ptr<AnimatedSolidColor> CreateGameOverBackground();
// "MISSION TERMINATED" in the middle, pulsing between 56 and 88 px every 5 s. Hidden but
// already playing: a hidden label's clock stands still, so the pulse starts when shown.
std::unique_ptr<AnimatedLabel> CreateGameOverLabel(Font uiFont);
// "FINAL SCORE: 0", rewritten every frame by the count-up (FinalScoreText).
std::unique_ptr<Label> CreateFinalScoreLabel(Font uiFont);
// "BEST SCORE: " and the best score after this run's comparison.
std::unique_ptr<Label> CreateBestScoreLabel(Font uiFont, int bestScore);
// "BEST SCORE COULD NOT BE SAVED" under the best score, when a new best was not kept: the
// best shown lasts only until the game ends.
std::unique_ptr<Label> CreateBestNotSavedLabel(Font uiFont);
// "Press ENTER to Restart" at the top; hidden, the game-over state blinks it.
std::unique_ptr<Label> CreateRestartLabel(Font uiFont);

// The final-score line's text for the figure the count-up shows.
std::string FinalScoreText(int shownScore);
// Reveals the headline once the count-up is over: "NEW HIGH SCORE!" in gold, pulsing twice
// as fast, or "MISSION TERMINATED" as built. The flash and the fanfare are the caller's.
void ShowGameOverHeadline(AnimatedLabel& label, bool isNewHighScore);

// Builds the five game-over elements in their order and registers them under their keys;
// with `bestKept` false, the line saying the best could not be saved under the best score.
void AddGameOverScreen(Scene& scene, Font uiFont, int bestScore, bool bestKept);
// "BACKSPACE: MAIN MENU" under the replay hint; hidden until the game-over state shows it.
void AddMainMenuHint(Scene& scene, Font uiFont);
// The restart prompt, the replay hint and the way to the main menu name the keys the
// player bound on the device in use; with the default bindings on the keyboard they read
// "Press ENTER to Restart", "R: WATCH REPLAY" and "BACKSPACE: MAIN MENU".
void WriteGameOverHints(Scene& scene, const Bindings& bindings, Device device);

// ---- The pause screen: a veil over everything, "PAUSED" and how to go on or quit ----

// Added hidden with the run's display; shown while play is paused. The pause menu's
// buttons are the scene's own, drawn over it.
void AddPauseScreen(Scene& scene, Font uiFont);
void ShowPauseScreen(Scene& scene, bool shown);
// The hint under "PAUSED" names the pause keys the player bound: "P or START: resume
// ESC: quit" with the defaults.
void WritePauseHint(Scene& scene, const Bindings& bindings);

// ---- What the hints call the player's keys ----

// The device whose keys the hints name: the gamepad while it is the last thing touched.
Device DeviceInUse(const PlayerInput& input);
// The screen labels of what the action is bound to on the device, joined by " or "
// ("ENTER or SPACE"); the other device's when nothing is bound on this one.
std::string BoundLabels(const Bindings& bindings, Action action, Device device);
std::string PauseHintText(const Bindings& bindings);
std::string RestartPromptText(const Bindings& bindings, Device device);
std::string WatchReplayHintText(const Bindings& bindings, Device device);
std::string MainMenuHintText(const Bindings& bindings, Device device);
std::string ReplayKeysText(const Bindings& bindings, Device device);

// ---- Replays: what is being watched, and how it went ----

// "REPLAY" in the top right corner over everything, with the replay's keys under it
// ("F: 4x SPEED    ENTER or R: END" with the default keyboard bindings).
void AddReplayCaption(Scene& scene, Font uiFont);
void ShowReplayCaption(Scene& scene, bool shown);
void WriteReplayHint(Scene& scene, const Bindings& bindings, Device device);
// The replay went another way than the run it replays: says so under the caption.
void AddReplayDivergedNote(Scene& scene, Font uiFont);
// "R: WATCH REPLAY" under the restart prompt; hidden until the game-over state shows it.
void AddWatchReplayHint(Scene& scene, Font uiFont);

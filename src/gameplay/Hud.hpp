// The heads-up display of a run and of its game-over screen: one factory per element,
// each returning the element built with its looks, its starting state and the animation
// that drives it, and the score event that updates the score lines.
#pragma once

#include <raylib.h>

#include <memory>
#include <string>

#include "entities/GameplaySession.hpp"
#include "gameplay/SceneNames.hpp"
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
// ---- The pause screen: a veil over everything, "PAUSED" and how to go on or quit ----

// Added hidden with the run's display; shown while play is paused.
void AddPauseScreen(Scene& scene, Font uiFont);
void ShowPauseScreen(Scene& scene, bool shown);

void AddGameOverScreen(Scene& scene, Font uiFont, int bestScore, bool bestKept);

// ---- Replays: what is being watched, and how it went ----

// "REPLAY" in the top right corner over everything, with the replay's keys under it.
void AddReplayCaption(Scene& scene, Font uiFont);
void ShowReplayCaption(Scene& scene, bool shown);
// The replay went another way than the run it replays: says so under the caption.
void AddReplayDivergedNote(Scene& scene, Font uiFont);
// "R: WATCH REPLAY" under the restart prompt; hidden until the game-over state shows it.
void AddWatchReplayHint(Scene& scene, Font uiFont);

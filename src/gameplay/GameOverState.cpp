#include "gameplay/GameOverState.hpp"

#include <algorithm>
#include <utility>

#include "entities/Fighter.hpp"
#include "entities/Missile.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/Hud.hpp"
#include "gameplay/PromptClicks.hpp"
#include "gameplay/SceneNames.hpp"
#include "input/PlayerInput.hpp"
#include "scene/Frame.hpp"
#include "settings/Settings.hpp"
#include "storage/HighScore.hpp"
#include "storage/SavePersistence.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Label.hpp"

namespace {

constexpr float kCountUpSeconds = 2.0f;
constexpr float kRestartAllowedAfter = 1.5f;
constexpr float kPromptBlinksPerSecond = 2.0f;  // half a second on, half a second off

}  // namespace

GameOverState::GameOverState(GameplayScene* scene, GameplayStateMachine* stateMachine)
    : GameplayState(stateMachine, "GameOverState"), scene(scene) {}

// A replay shows the game-over screen of the run it replays, and never touches the best
// score.
BestScoreUpdate GameOverState::CompareBestScore() const {
    if (scene->ReplayRunning()) {
        const RunResult& shown = scene->ReplayedResult();
        return BestScoreUpdate{shown.bestScore, shown.isNewHighScore, true};
    }
    // Read once and written at most once per run, here.
    return UpdateBestScore(stateMachine->gameplaySession->score);
}

// A replay's final score is the one its run reached here, never what its file claims,
// unless the player cut it short before the run's end.
void GameOverState::OnEnter() {
    const int score = scene->FinalScoreToShow();
    failedCopiesAtEnter = FailedStorageCopies();
    const BestScoreUpdate best = CompareBestScore();
    isNewHighScore = best.isNewHighScore;
    scene->OnRunEnded(RunResult{best.best, best.isNewHighScore}, best.isNewHighScore && best.saved);
    StopFighterAndLaunches();
    const bool bestKept = !best.isNewHighScore || best.saved;
    AddGameOverScreen(*scene, scene->defaultData->font, best.best, bestKept);
    AddWatchReplayHint(*scene, scene->defaultData->font);
    AddMainMenuHint(*scene, scene->defaultData->font);
    finalScore = score;
    timer = 0.0f;
    resultShown = false;
    PlaySound(stateMachine->resource.scoringSound);
}

// The fighter is frozen and invisible from now on; missiles in flight can no longer hit it.
void GameOverState::StopFighterAndLaunches() {
    if (auto* fighter = scene->FindGameObject<Fighter>(kPlayerFighterName)) {
        fighter->active = false;
        fighter->controllable = false;
        if (IsMusicValid(fighter->engineSound)) StopMusicStream(fighter->engineSound);
        if (IsMusicValid(fighter->gunSound) && IsMusicStreamPlaying(fighter->gunSound)) {
            StopMusicStream(fighter->gunSound);
        }
    }
    if (auto* missiles = scene->FindGameObject<MissileManager>(kMissileManagerName)) {
        missiles->spawningEnabled = false;
    }
}

void GameOverState::Update() {
    timer += FrameTime();
    UpdateCountUp();
    if (!resultShown && timer >= kCountUpSeconds) RevealResult();
    if (timer >= kCountUpSeconds) BlinkRestartPrompt();
    ShowHints();
    OwnUpToALostBest();
    if (playerInput.replayPressed && scene->RequestWatchAgain()) return;
    if (timer > kRestartAllowedAfter && playerInput.confirmPressed) {
        // Reset destroys this state's labels and builds the next run; the state itself
        // is replaced at the end of the scene's update and must touch nothing more.
        scene->Reset();
        return;
    }
    // A replay's own game over is never left from here: it ends the replay first.
    if (timer > kRestartAllowedAfter && playerInput.mainMenuPressed && !scene->ReplayRunning()) {
        scene->LeaveForMainMenu();
        return;
    }
}

// The hints name the keys of the device the player holds, and the way to the main menu
// shows with the replay hint.
void GameOverState::ShowHints() {
    WriteGameOverHints(*scene, gameSettings.bindings, DeviceInUse(playerInput));
    if (auto* hint = scene->FindUIElement<UIElement>(kMainMenuHintKey)) {
        hint->visible = timer >= kCountUpSeconds && !scene->ReplayRunning();
    }
}

// The shown score climbs linearly to the final one over two seconds, then stays. Counted
// in double, so even scores beyond float's 24 bits end on the exact figure.
void GameOverState::UpdateCountUp() {
    const double counted = std::clamp(static_cast<double>(timer), 0.0, double{kCountUpSeconds});
    const int shown = static_cast<int>(counted / kCountUpSeconds * finalScore);
    if (auto* label = scene->FindUIElement<Label>(kFinalScoreLabelKey)) {
        label->text = FinalScoreText(shown);
    }
}

void GameOverState::RevealResult() {
    resultShown = true;
    if (auto* headline = scene->FindUIElement<AnimatedLabel>(kGameOverLabelKey)) {
        ShowGameOverHeadline(*headline, isNewHighScore);
    }
    if (!isNewHighScore) return;
    if (auto* flash = scene->FindUIElement<AnimatedSolidColor>(kBossExplosionFlashKey)) {
        flash->Restart();
    }
    PlaySound(stateMachine->resource.newHiscoreSound);
}

// In a browser the new best reaches lasting storage only after this screen came up: a copy
// that fails then is owned up to as a save that fails at once is.
void GameOverState::OwnUpToALostBest() {
    if (!isNewHighScore || scene->ReplayRunning()) return;
    if (FailedStorageCopies() == failedCopiesAtEnter) return;
    if (scene->FindUIElement<Label>(kBestNotSavedLabelKey)) return;
    scene->AddUIElement(kBestNotSavedLabelKey, CreateBestNotSavedLabel(scene->defaultData->font));
}

// The hints answer a click once they show; the blinking prompt between its blinks too.
std::vector<ClickablePrompt> GameOverState::ClickablePrompts() const {
    const std::pair<const char*, bool PlayerInput::*> hints[] = {
        {kRestartLabelKey, &PlayerInput::confirmPressed},
        {kWatchReplayHintKey, &PlayerInput::replayPressed},
        {kMainMenuHintKey, &PlayerInput::mainMenuPressed},
    };
    std::vector<ClickablePrompt> prompts;
    for (const auto& [key, request] : hints) {
        const auto* hint = scene->FindUIElement<Label>(key);
        const bool shown = hint && (hint->visible || (key == kRestartLabelKey && resultShown));
        if (shown) prompts.push_back(ClickablePrompt{PromptAreaOf(hint->Bounds()), request});
    }
    return prompts;
}

void GameOverState::BlinkRestartPrompt() {
    if (auto* hint = scene->FindUIElement<UIElement>(kWatchReplayHintKey)) {
        hint->visible = scene->canWatchAgain && !scene->ReplayRunning();
    }
    auto* prompt = scene->FindUIElement<UIElement>(kRestartLabelKey);
    if (!prompt) return;
    // With flashes reduced the prompt stays on.
    prompt->visible = !CaptionsBlink(gameSettings.flashes) ||
                      static_cast<int>(timer * kPromptBlinksPerSecond) % 2 == 0;
}

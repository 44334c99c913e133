#include "gameplay/GameOverState.hpp"

#include <algorithm>

#include "entities/Fighter.hpp"
#include "entities/Missile.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/HighScore.hpp"
#include "gameplay/Hud.hpp"
#include "input/PlayerInput.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Label.hpp"

namespace {

constexpr float kCountUpSeconds = 2.0f;
constexpr float kRestartAllowedAfter = 1.5f;
constexpr float kPromptBlinksPerSecond = 2.0f;  // half a second on, half a second off

}  // namespace

GameOverState::GameOverState(GameplayScene* scene, GameplayStateMachine* stateMachine)
    : GameplayState(stateMachine, "GameOverState"), scene(scene) {}

void GameOverState::OnEnter() {
    const int score = stateMachine->gameplaySession->score;
    // Read once and written at most once per run, here.
    const BestScoreUpdate best = UpdateBestScore(score);
    isNewHighScore = best.isNewHighScore;
    StopFighterAndLaunches();
    const bool bestKept = !best.isNewHighScore || best.saved;
    AddGameOverScreen(*scene, scene->defaultData->font, best.best, bestKept);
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
    timer += GetFrameTime();
    UpdateCountUp();
    if (!resultShown && timer >= kCountUpSeconds) RevealResult();
    if (timer >= kCountUpSeconds) BlinkRestartPrompt();
    if (timer > kRestartAllowedAfter && playerInput.confirmPressed) {
        // Reset destroys this state's labels and builds the next run; the state itself
        // is replaced at the end of the scene's update and must touch nothing more.
        scene->Reset();
        return;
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

void GameOverState::BlinkRestartPrompt() {
    auto* prompt = scene->FindUIElement<UIElement>(kRestartLabelKey);
    if (!prompt) return;
    prompt->visible = static_cast<int>(timer * kPromptBlinksPerSecond) % 2 == 0;
}

#include "gameplay/MainPlayState.hpp"

#include <algorithm>
#include <memory>

#include "entities/Fighter.hpp"
#include "entities/FighterLifeUI.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "gameplay/GameOverState.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/SceneNames.hpp"
#include "scene/Frame.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Label.hpp"
#include "ui/TextureImage.hpp"

namespace {

constexpr float kSurvivalBonusEvery = 30.0f;
constexpr int kSurvivalBonusPoints = 50;

}  // namespace

MainPlayState::MainPlayState(GameplayScene* scene, GameplayStateMachine* stateMachine)
    : GameplayState(stateMachine, "MainPlayState"), scene(scene) {}

GameplaySession& MainPlayState::Session() const {
    return *stateMachine->gameplaySession;
}

void MainPlayState::OnEnter() {
    Music& music = stateMachine->resource.music;
    if (IsMusicValid(music)) PlayMusicStream(music);
    EnableCombat();
    MakeFlareReady();
    Session().survivalTime = 0.0f;
}

void MainPlayState::EnableCombat() {
    if (auto* fighter = scene->FindGameObject<Fighter>(kPlayerFighterName)) {
        fighter->controllable = true;
    }
    if (auto* missiles = scene->FindGameObject<MissileManager>(kMissileManagerName)) {
        missiles->spawningEnabled = true;
    }
    if (auto* ships = scene->FindGameObject<BossManager>(kBossEngageName)) {
        ships->engagementsEnabled = true;
    }
}

// Every run starts with a flare in hand, whatever the intro did with the cooldown.
void MainPlayState::MakeFlareReady() {
    if (auto* flares = scene->FindGameObject<FlareManager>(kFlareManagerName)) flares->MakeReady();
}

void MainPlayState::Update() {
    Music& music = stateMachine->resource.music;
    if (IsMusicValid(music)) UpdateMusicStream(music);
    GameplaySession& session = Session();
    session.survivalTime += FrameTime();
    // One bonus per frame at most: a very long frame pays the next one a frame later.
    if (session.survivalTime >= nextSurvivalBonusAt) {
        scene->AddScore(kSurvivalBonusPoints, "SURVIVED FOR 30 SECONDS +50");
        nextSurvivalBonusAt += kSurvivalBonusEvery;
    }
    if (invulnerabilityTimer > 0.0f) {
        invulnerabilityTimer -= FrameTime();
    } else {
        invulnerabilityTimer = 0.0f;
    }
}

// Looks everything up by name: at shutdown the game objects are already gone.
void MainPlayState::OnExit() {
    Music& music = stateMachine->resource.music;
    if (IsMusicValid(music)) StopMusicStream(music);
    if (auto* score = scene->FindUIElement<UIElement>(kScoreTextKey)) score->visible = false;
    // A ship already on the field stays; no new one comes.
    if (auto* ships = scene->FindGameObject<BossManager>(kBossEngageName)) {
        ships->engagementsEnabled = false;
    }
}

void MainPlayState::OnPlayerHit() {
    if (invulnerabilityTimer > 0.0f) return;
    invulnerabilityTimer = invulnerabilityDuration;
    GameplaySession& session = Session();
    session.lives -= 1;
    ShowDamage();
    if (session.lives > 0) return;
    PlaySound(stateMachine->resource.largeExplosionSound);
    // Immediate, not deferred: this state is destroyed inside the call, so nothing follows.
    stateMachine->ChangeState(std::make_unique<GameOverState>(scene, stateMachine));
}

void MainPlayState::ShowDamage() {
    if (auto* flash = scene->FindUIElement<AnimatedSolidColor>(kDamageFlashKey)) flash->Restart();
    const GameplaySession& session = Session();
    if (auto* fighter = scene->FindGameObject<Fighter>(kPlayerFighterName)) {
        fighter->SetDamageLevel(session.maxLives - session.lives);
    }
}

void MainPlayState::RestoreLife() {
    GameplaySession& session = Session();
    session.lives = std::min(session.maxLives, session.lives + 1);
    if (auto* fighter = scene->FindGameObject<Fighter>(kPlayerFighterName)) {
        fighter->SetDamageLevel(session.maxLives - session.lives);
    }
    // Shown even at full strength: the player sees the ship paid off.
    auto* lifeUI = scene->FindGameObject<FighterLifeUI>(kFighterLifeUIName);
    if (lifeUI && lifeUI->bonusLabel) {
        lifeUI->bonusLabel->visible = true;
        lifeUI->bonusLabel->Restart();
    }
}

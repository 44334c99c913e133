#include "ScriptedPlay.hpp"

#include <raylib.h>

#include <memory>

#include "PeakLoad.hpp"
#include "app/Game.hpp"
#include "gameplay/GameOverState.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/MainPlayState.hpp"
#include "gameplay/PrePlayState.hpp"
#include "scene/SceneRegistry.hpp"

namespace {

constexpr double kMenuSeconds = 4.0;
constexpr double kCreditsSeconds = 4.0;
constexpr double kPeakLoadSeconds = 30.0;
constexpr int kRunsPerLeg = 2;
// The missiles end a run with no one at the controls within a minute or so; a run that
// lasts longer is restarted anyway, as the player may at any time by leaving the scene.
constexpr double kLongestRunSeconds = 150.0;
constexpr float kRestartAfterGameOver = 2.5f;  // the result is shown, ENTER is accepted

void WholeFrame() {
    UpdateFrame();
    BeginDrawing();
    DrawFrame();
    EndDrawing();
}

}  // namespace

ScriptedPlay::ScriptedPlay() {
    legStartedAt = GetTime();
}

GameplayScene* ScriptedPlay::Gameplay() const {
    return static_cast<GameplayScene*>(FindScene("GameplayScene"));
}

void ScriptedPlay::EnterPeakLoad() {
    PeakLoad::Enter();
}

void ScriptedPlay::PeakLoadFrame() {
    PeakLoad::Hold();
    WholeFrame();
}

void ScriptedPlay::Leave() {
    ChangeScene(FindScene("MainMenuScene"));
}

void ScriptedPlay::StartLeg(Leg next) {
    leg = next;
    legStartedAt = GetTime();
    switch (leg) {
        case Leg::Menu:
        case Leg::BackToMenu:
            ChangeScene(FindScene("MainMenuScene"));
            break;
        case Leg::Credits:
            ChangeScene(FindScene("CreditScene"));
            break;
        case Leg::Runs:
            runsInLeg = 1;
            ++runsStarted;
            runStartedAt = GetTime();
            ChangeScene(Gameplay());
            break;
        case Leg::PeakLoad:
            ++peakLoadSpells;
            EnterPeakLoad();
            break;
    }
}

bool ScriptedPlay::LegOver() const {
    const double elapsed = GetTime() - legStartedAt;
    switch (leg) {
        case Leg::Menu:
        case Leg::BackToMenu:
            return elapsed >= kMenuSeconds;
        case Leg::Credits:
            return elapsed >= kCreditsSeconds;
        case Leg::Runs:
            return runsInLeg > kRunsPerLeg;
        case Leg::PeakLoad:
            return elapsed >= kPeakLoadSeconds;
    }
    return true;
}

// The legs follow one another in their declared order, then start again from the menu.
void ScriptedPlay::NextLeg() {
    constexpr int kLegCount = static_cast<int>(Leg::PeakLoad) + 1;
    StartLeg(static_cast<Leg>((static_cast<int>(leg) + 1) % kLegCount));
}

// Plays a run as a player who never touches the controls: ENTER once the intro allows it,
// then the missiles do the rest; ENTER again on the game-over screen.
void ScriptedPlay::DriveRun() {
    GameplayScene* scene = Gameplay();
    GameplayStateMachine& machine = *scene->stateMachine;
    GameplayState* state = machine.currentState.get();
    const bool runTooLong = GetTime() - runStartedAt > kLongestRunSeconds;
    auto* intro = dynamic_cast<PrePlayState*>(state);
    // A start key pressed during the fly-in is lost, so the script waits for its end too.
    if (intro && scene->readyToStart && intro->flyInTimer < 0.0f) {
        machine.ChangeState(std::make_unique<MainPlayState>(scene, &machine));
        return;
    }
    auto* over = dynamic_cast<GameOverState*>(state);
    if ((over && over->timer > kRestartAfterGameOver) || runTooLong) {
        if (over) ++gameOvers;
        ++runsInLeg;
        if (runsInLeg > kRunsPerLeg) return;
        ++runsStarted;
        runStartedAt = GetTime();
        scene->Reset();
    }
}

void ScriptedPlay::SoakFrame() {
    if (leg == Leg::Runs) DriveRun();
    if (LegOver()) NextLeg();
    if (leg == Leg::PeakLoad) PeakLoad::Hold();
    WholeFrame();
}

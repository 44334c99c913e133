// The end of a run: the fighter stops, the best score is compared and kept, the final
// score counts up over two seconds, the headline and a blinking prompt follow, and ENTER
// starts the next run in the same scene. R watches the run again; BACKSPACE (the gamepad's
// BACK) goes back to the main menu. A click on a hint does what its key does. The screen of a
// replayed run is the one its player saw.
#pragma once

#include "gameplay/GameplayStateMachine.hpp"
#include "storage/HighScore.hpp"

class GameOverState : public GameplayState {
public:
    GameOverState(GameplayScene* scene, GameplayStateMachine* stateMachine);

    void OnEnter() override;
    void Update() override;
    std::vector<ClickablePrompt> ClickablePrompts() const override;

    GameplayScene* scene;  // not owned; the scene outlives its states
    bool isNewHighScore = false;
    float timer = 0.0f;  // seconds since the state was entered
    int finalScore = 0;  // the run's score when it ended; later points do not count here
    bool resultShown = false;

private:
    BestScoreUpdate CompareBestScore() const;
    void StopFighterAndLaunches();
    void UpdateCountUp();
    void RevealResult();
    void BlinkRestartPrompt();
    void ShowHints();
    void OwnUpToALostBest();

    int failedCopiesAtEnter = 0;  // copies to lasting storage that had failed before the screen
};

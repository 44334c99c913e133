// Play itself: the combat music, the fighter under the player's control, missiles and
// target ships coming, the survival bonus every 30 seconds, and the rules for losing and
// regaining lives. At the last life lost it hands over to the game-over screen at once.
#pragma once

#include "gameplay/GameplayStateMachine.hpp"

class MainPlayState : public GameplayState {
public:
    MainPlayState(GameplayScene* scene, GameplayStateMachine* stateMachine);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    // A missile reached the fighter. At the last life this state is destroyed inside the
    // call (the game-over state replaces it at once).
    void OnPlayerHit();
    // A target ship was destroyed: a life back, never above the maximum.
    void RestoreLife();

    GameplayScene* scene;  // not owned; the scene outlives its states
    float nextSurvivalBonusAt = 30.0f;
    float invulnerabilityDuration = 1.0f;
    float invulnerabilityTimer = 0.0f;  // may dip just below 0 for one frame

private:
    void EnableCombat();
    void MakeFlareReady();
    void ShowDamage();
    GameplaySession& Session() const;
};

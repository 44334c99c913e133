// The intro of every run: the fighter flies in from below the screen with its engine
// swelling, three messages blink one after another, the control picture rises (the
// gamepad's while the player is on one; a list of the player's own keys in its place when
// they are not the game's), and ENTER, SPACE, gamepad Start or a click on the card's start
// row starts play.
#pragma once

#include <string>
#include <vector>

#include "gameplay/GameplayStateMachine.hpp"

class Label;

class PrePlayState : public GameplayState {
public:
    PrePlayState(GameplayScene* scene, GameplayStateMachine* stateMachine);

    void OnEnter() override;
    void Update() override;
    void OnExit() override;
    std::vector<ClickablePrompt> ClickablePrompts() const override;

    GameplayScene* scene;  // not owned; the scene outlives its states
    float messageDuration = 3.0f;
    float messageTimer = 0.0f;  // seconds since the current message came
    std::vector<std::string> messages{"COMBAT RANGE INBOUND", "MISSILE THREAT DETECTED",
                                      "SURVIVE AND DESTROY TARGETS"};
    int messageIndex = 0;     // the next message to show
    float flyInTimer = 0.0f;  // -1 once the fly-in is over
    float flyInDuration = 0.5f;

private:
    void UpdateFlyIn();
    void PlaceFlyIn(float depth);
    void UpdateMessages();
    void ShowNextMessage(Label& intro);
    void GrantControl();
    void ShowControlsForDevice();
    bool StartKeyPressed() const;
};

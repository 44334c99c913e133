// The phases of a run (intro, play, game over) as play states, and the machine that holds
// the current one. A state that asks for a change from inside its own Update gets it at
// the end of the scene's update; a change asked for from an entity callback happens at once.
#pragma once

#include <raylib.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/Assets.hpp"
#include "entities/GameplaySession.hpp"
#include "input/PlayerInput.hpp"

class GameplayScene;
class GameplayStateMachine;

// A prompt on the screen that a click answers as the prompt's key would: the intro's start
// row, the game-over screen's hints.
struct ClickablePrompt {
    Rectangle area;              // in pixels of the 1280 x 720 frame
    bool PlayerInput::*request;  // what a click on it asks for
};

class GameplayState {
public:
    GameplayState(GameplayStateMachine* stateMachine, std::string name);
    virtual ~GameplayState() = default;
    GameplayState(const GameplayState&) = delete;
    GameplayState& operator=(const GameplayState&) = delete;

    virtual void OnEnter() {}
    virtual void Update() {}
    virtual void OnExit() {}
    // The prompts a click can answer this frame; none in the base.
    virtual std::vector<ClickablePrompt> ClickablePrompts() const { return {}; }

    GameplayStateMachine* stateMachine;  // the machine that owns this state
    std::string name;                    // the concrete class name, for the curious
};

class GameplayStateMachine {
public:
    GameplayStateMachine(GameplayResource& resource, GameplayScene* scene);

    // Takes ownership of `next` (which may be null). While the current state updates, the
    // request waits in pendingState, replacing an earlier one unentered; otherwise the
    // current state's OnExit runs, it is destroyed and `next` is entered before this
    // returns, so a caller that is the old state must do nothing after the call.
    void ChangeState(std::unique_ptr<GameplayState> next);

    // Runs the current state's Update with changes deferred, then makes the change that
    // was asked for meanwhile, if any.
    void UpdateCurrentState();

    // The scene is going: the current state leaves (OnExit) and is destroyed; a pending
    // state is destroyed without ever being entered.
    void Shutdown();

    std::unique_ptr<GameplayState> currentState;
    std::unique_ptr<GameplayState> pendingState;
    GameplayResource& resource;
    GameplayScene* scene;  // the owning scene, which outlives the machine
    std::unique_ptr<GameplaySession> gameplaySession = std::make_unique<GameplaySession>();
    bool isUpdating = false;  // true exactly while the current state's Update runs
};

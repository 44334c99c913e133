/*
 * Swaps one play state for the next: isUpdating decides whether a request is carried out at once
 * or parked in a single slot until the running Update has returned.
 */
#include "gameplay/GameplayStateMachine.hpp"

#include <utility>

GameplayState::GameplayState(GameplayStateMachine* stateMachine, std::string name)
    : stateMachine(stateMachine), name(std::move(name)) {}

GameplayStateMachine::GameplayStateMachine(GameplayResource& resource, GameplayScene* scene)
    : resource(resource), scene(scene) {}

void GameplayStateMachine::ChangeState(std::unique_ptr<GameplayState> next) {
    if (isUpdating) {
        pendingState = std::move(next);
        return;
    }
    if (currentState) {
        currentState->OnExit();
        currentState.reset();
    }
    currentState = std::move(next);
    if (currentState) currentState->OnEnter();
}

void GameplayStateMachine::UpdateCurrentState() {
    if (currentState) {
        isUpdating = true;
        currentState->Update();
        isUpdating = false;
    }
    // isUpdating is false again, so this call swaps at once; the move empties the slot, so the
    // change happens once.
    if (pendingState) ChangeState(std::move(pendingState));
}

void GameplayStateMachine::Shutdown() {
    ChangeState(nullptr);
    pendingState.reset();
}

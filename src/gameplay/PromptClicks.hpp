// The prompts of the intro and the game-over screen answer the mouse as well as their keys,
// so both screens can be worked with the mouse alone: the prompt under the pointer is lit,
// and a click on it asks what its key asks.
#pragma once

#include <memory>
#include <vector>

#include "gameplay/GameplayStateMachine.hpp"
#include "input/PlayerInput.hpp"
#include "scene/Scene.hpp"
#include "ui/SolidColor.hpp"

// The light behind the prompt under the pointer; built hidden.
std::unique_ptr<SolidColor> CreatePromptHighlight();

// Lights the prompt under the pointer while the mouse is in use, and writes a click on it
// into `input` as the prompt's own request: the frame is recorded afterwards, so a run
// started by a click replays as one started by its key.
void AnswerClicksOnPrompts(Scene& scene, const std::vector<ClickablePrompt>& prompts,
                           PlayerInput& input);

// The area a click on a label answers: the text with a margin that keeps the small hints
// easy to hit.
Rectangle PromptAreaOf(const Rectangle& textBounds);

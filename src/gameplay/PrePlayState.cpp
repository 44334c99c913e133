#include "gameplay/PrePlayState.hpp"

#include <algorithm>
#include <memory>

#include "entities/Fighter.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/MainPlayState.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Label.hpp"

namespace {

constexpr float kFlyInDepth = 1000.0f;     // pixels below the screen centre the fly-in starts
constexpr float kFirstMessageLead = 0.9f;  // the first message comes 0.3 s after the fly-in
// The blink at the start of each message: shown, hidden, shown again, then left alone.
constexpr float kBlinkShownUntil = 0.25f;
constexpr float kBlinkHiddenUntil = 0.5f;
constexpr float kBlinkShownAgainUntil = 0.75f;
constexpr float kHideAtFraction = 0.9f;  // a message goes 2.7 s after it came

}  // namespace

PrePlayState::PrePlayState(GameplayScene* scene, GameplayStateMachine* stateMachine)
    : GameplayState(stateMachine, "PrePlayState"), scene(scene) {}

void PrePlayState::OnEnter() {
    // The fighter flies in on its own; the keys come on with the last message.
    if (auto* fighter = scene->FindGameObject<Fighter>("playerFighter")) {
        fighter->controllable = false;
    }
}

void PrePlayState::Update() {
    if (flyInTimer >= 0.0f) {
        UpdateFlyIn();
        return;  // a start key pressed during the fly-in is lost
    }
    UpdateMessages();
    if (scene->readyToStart && StartKeyPressed()) {
        PlaySound(stateMachine->resource.randomSound);
        // Deferred: play begins at the end of this frame's scene update.
        stateMachine->ChangeState(std::make_unique<MainPlayState>(scene, stateMachine));
    }
}

void PrePlayState::UpdateFlyIn() {
    flyInTimer += GetFrameTime();
    // Clamped, so one long frame cannot leave the engine quiet (or negative) for the run.
    const float t = std::clamp(flyInTimer / flyInDuration, 0.0f, 1.0f);
    const float depth = kFlyInDepth * t * (t - 2.0f) + kFlyInDepth;
    if (auto* fighter = scene->FindGameObject<Fighter>("playerFighter")) {
        if (IsMusicValid(fighter->engineSound)) {
            SetMusicVolume(fighter->engineSound, (kFlyInDepth - depth) / kFlyInDepth);
        }
    }
    // The followed fighter is drawn `depth` pixels below the centre: it rises into view.
    CameraObject* camera = scene->cameraObject;
    if (camera) camera->screenOffset = Vector2{0.0f, depth};
    if (flyInTimer >= flyInDuration) {
        if (camera) camera->screenOffset.y = 0.0f;
        messageTimer = kFirstMessageLead * messageDuration;
        flyInTimer = -1.0f;
    }
}

void PrePlayState::UpdateMessages() {
    messageTimer += GetFrameTime();
    auto* intro = scene->FindUIElement<Label>("IntroMessege");
    if (!intro) return;
    if (messageTimer <= kBlinkShownUntil) {
        intro->visible = true;
    } else if (messageTimer <= kBlinkHiddenUntil) {
        intro->visible = false;
    } else if (messageTimer <= kBlinkShownAgainUntil) {
        intro->visible = true;
    }
    if (messageTimer >= kHideAtFraction * messageDuration) intro->visible = false;
    const bool messagesLeft = messageIndex < static_cast<int>(messages.size());
    if (messagesLeft && messageTimer >= messageDuration) ShowNextMessage(*intro);
}

void PrePlayState::ShowNextMessage(Label& intro) {
    intro.visible = true;
    PlaySound(stateMachine->resource.enterSound);
    intro.text = messages[messageIndex];
    messageTimer = 0.0f;
    messageIndex += 1;
    if (messageIndex >= static_cast<int>(messages.size())) GrantControl();
}

// The last message is up: from now on (and in every later run) a start key starts play.
void PrePlayState::GrantControl() {
    scene->readyToStart = true;
    if (auto* fighter = scene->FindGameObject<Fighter>("playerFighter")) {
        fighter->controllable = true;
    }
    if (auto* controls = scene->FindUIElement<AnimatedTextureImage>("ControlImage")) {
        controls->visible = true;
        controls->elapsed = 0.0f;
        controls->playing = true;
    }
}

bool PrePlayState::StartKeyPressed() const {
    return IsKeyPressed(KEY_ENTER) || IsKeyPressed(KEY_SPACE);
}

void PrePlayState::OnExit() {
    if (auto* intro = scene->FindUIElement<Label>("IntroMessege")) intro->text.clear();
    if (auto* controls = scene->FindUIElement<UIElement>("ControlImage")) {
        controls->visible = false;
    }
    // The score pops in as play begins.
    if (auto* score = scene->FindUIElement<AnimatedLabel>("ScoreText")) {
        score->visible = true;
        score->elapsed = 0.0f;
        score->playing = true;
    }
}

#include "gameplay/PrePlayState.hpp"

#include <algorithm>
#include <memory>

#include "entities/Fighter.hpp"
#include "gameplay/ControlCard.hpp"
#include "gameplay/GameplayScene.hpp"
#include "gameplay/Hud.hpp"
#include "gameplay/MainPlayState.hpp"
#include "gameplay/SceneNames.hpp"
#include "input/PlayerInput.hpp"
#include "scene/Frame.hpp"
#include "settings/Settings.hpp"
#include "ui/Anchor.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/Label.hpp"
#include "ui/TextureImage.hpp"

namespace {

constexpr float kFlyInDepth = 1000.0f;     // pixels below the screen centre the fly-in starts
constexpr float kFirstMessageLead = 0.9f;  // the first message comes 0.3 s after the fly-in
// The blink at the start of each message: shown, hidden, shown again, then left alone.
constexpr float kBlinkShownUntil = 0.25f;
constexpr float kBlinkHiddenUntil = 0.5f;
constexpr float kBlinkShownAgainUntil = 0.75f;
constexpr float kHideAtFraction = 0.9f;  // a message goes 2.7 s after it came
// The start row of the control pictures, as fractions of the picture: under the lower rule,
// inside the frame.
constexpr float kStartRowTop = 0.78f;
constexpr float kStartRowBottom = 0.98f;
constexpr float kStartRowInset = 0.05f;

Rectangle StartRowOfPicture(const TextureImage& picture) {
    const Vector2 topLeft = AnchoredTopLeft(picture, picture.size);
    return Rectangle{topLeft.x + kStartRowInset * picture.size.x,
                     topLeft.y + kStartRowTop * picture.size.y,
                     (1.0f - 2.0f * kStartRowInset) * picture.size.x,
                     (kStartRowBottom - kStartRowTop) * picture.size.y};
}

}  // namespace

PrePlayState::PrePlayState(GameplayScene* scene, GameplayStateMachine* stateMachine)
    : GameplayState(stateMachine, "PrePlayState"), scene(scene) {}

void PrePlayState::OnEnter() {
    // The fighter flies in on its own; the keys come on with the last message.
    if (auto* fighter = scene->FindGameObject<Fighter>(kPlayerFighterName)) {
        fighter->controllable = false;
    }
    // A restart enters this state after the frame's updates: the frame it draws is already
    // the first of the fly-in, the fighter out of sight and its engine silent.
    PlaceFlyIn(kFlyInDepth);
}

void PrePlayState::Update() {
    if (flyInTimer >= 0.0f) {
        UpdateFlyIn();
        return;  // a start key pressed during the fly-in is lost
    }
    UpdateMessages();
    ShowControlsForDevice();
    if (scene->readyToStart && StartKeyPressed()) {
        PlaySound(stateMachine->resource.randomSound);
        // Deferred: play begins at the end of this frame's scene update.
        stateMachine->ChangeState(std::make_unique<MainPlayState>(scene, stateMachine));
    }
}

void PrePlayState::UpdateFlyIn() {
    flyInTimer += FrameTime();
    // Clamped, so one long frame cannot leave the engine quiet (or negative) for the run.
    const float t = std::clamp(flyInTimer / flyInDuration, 0.0f, 1.0f);
    PlaceFlyIn(kFlyInDepth * t * (t - 2.0f) + kFlyInDepth);
    if (flyInTimer >= flyInDuration) {
        if (scene->cameraObject) scene->cameraObject->screenOffset.y = 0.0f;
        messageTimer = kFirstMessageLead * messageDuration;
        flyInTimer = -1.0f;
    }
}

// The followed fighter is drawn `depth` pixels below the centre, its engine the louder the
// higher it has risen.
void PrePlayState::PlaceFlyIn(float depth) {
    if (auto* fighter = scene->FindGameObject<Fighter>(kPlayerFighterName)) {
        if (IsMusicValid(fighter->engineSound)) {
            SetMusicVolume(fighter->engineSound,
                           (kFlyInDepth - depth) / kFlyInDepth * EffectsLevel());
        }
    }
    if (scene->cameraObject) scene->cameraObject->screenOffset = Vector2{0.0f, depth};
}

void PrePlayState::UpdateMessages() {
    messageTimer += FrameTime();
    auto* intro = scene->FindUIElement<Label>(kIntroMessageKey);
    if (!intro) return;
    // With flashes reduced the message comes without its blink.
    if (!CaptionsBlink(gameSettings.flashes)) {
        intro->visible = true;
    } else if (messageTimer <= kBlinkShownUntil) {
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
    if (auto* fighter = scene->FindGameObject<Fighter>(kPlayerFighterName)) {
        fighter->controllable = true;
    }
    if (auto* controls = scene->FindUIElement<AnimatedTextureImage>(kControlImageKey)) {
        controls->visible = true;
        controls->Restart();
    }
}

// The card shows the gamepad's buttons while the player is on a gamepad, and switches back
// as soon as the keyboard or the mouse is touched. Keys of the player's own on that device
// put a list of them in the picture's place, rising and fading in with it.
void PrePlayState::ShowControlsForDevice() {
    auto* controls = scene->FindUIElement<TextureImage>(kControlImageKey);
    if (!controls) return;
    const GameplayResource& resource = stateMachine->resource;
    const Device device = DeviceInUse(playerInput);
    controls->texture =
        device == Device::Gamepad ? resource.gamepadControlTexture : resource.controlTexture;
    auto* card = scene->FindUIElement<ControlCard>(kControlCardKey);
    if (!card) return;
    const bool shown = controls->visible || card->visible;
    const bool ownKeys = !ControlPictureFits(gameSettings.bindings, device);
    controls->visible = shown && !ownKeys;
    card->visible = shown && ownKeys;
    card->rows = ControlCardRows(gameSettings.bindings, device);
    card->Follow(*controls);
}

// Once play can start, the start row of the card on the screen starts it at a click.
std::vector<ClickablePrompt> PrePlayState::ClickablePrompts() const {
    if (flyInTimer >= 0.0f || !scene->readyToStart) return {};
    if (const auto* card = scene->FindUIElement<ControlCard>(kControlCardKey);
        card && card->visible) {
        return {ClickablePrompt{card->StartRowBounds(), &PlayerInput::startPressed}};
    }
    const auto* picture = scene->FindUIElement<TextureImage>(kControlImageKey);
    if (!picture || !picture->visible) return {};
    return {ClickablePrompt{StartRowOfPicture(*picture), &PlayerInput::startPressed}};
}

bool PrePlayState::StartKeyPressed() const {
    return playerInput.startPressed;
}

void PrePlayState::OnExit() {
    if (auto* intro = scene->FindUIElement<Label>(kIntroMessageKey)) intro->text.clear();
    for (const char* key : {kControlImageKey, kControlCardKey}) {
        if (auto* controls = scene->FindUIElement<UIElement>(key)) controls->visible = false;
    }
    // The score pops in as play begins.
    if (auto* score = scene->FindUIElement<AnimatedLabel>(kScoreTextKey)) {
        score->visible = true;
        score->Restart();
    }
}

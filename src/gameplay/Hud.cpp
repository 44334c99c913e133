// Every animated value is computed in floating point and truncated toward zero; alphas keep
// the low byte of that integer (AlphaByte). An element keeps the values it was built with
// until its first restart, since a callable runs only while its element plays.
#include "gameplay/Hud.hpp"

#include <cmath>
#include <utility>

#include "assets/Palette.hpp"
#include "scene/Frame.hpp"
#include "settings/Settings.hpp"

namespace {

using palette::kInk;
using palette::kNavy;
constexpr Color kPlum = palette::kWine;
constexpr Color kScoreShadow = palette::kBlue;
constexpr Color kCoral = palette::kOrange;
constexpr Color kPaper = palette::WithAlpha(palette::kWhite, 244);
constexpr Color kHighScoreGold = palette::kYellow;

constexpr Vector2 kScreenOrigin{0.0f, 0.0f};
// The stack is -1 for the game-over veil, 0 for elements that set no layer, 100 for the explosion
// flash, 101 for the pause veil and 102 for the pause texts and the corner labels.
constexpr int kOverEverythingLayer = 100;
constexpr int kBelowEverythingLayer = -1;

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr double kPiDouble = 3.14159265358979323846;

constexpr float kControlImageHeight = 400.0f;
constexpr float kControlImageStartY = -200.0f;
constexpr float kControlImageLowY = 560.0f;  // where the rise starts; it ends 200 px higher
constexpr float kControlImageRise = -200.0f;
constexpr int kScoreFontSize = 32;
constexpr int kScorePopFontSize = 48;
constexpr int kHeadlineFontSize = 72;
constexpr float kHeadlinePulse = 16.0f;
constexpr float kNewHighScorePulseSpeed = 2.0f;
constexpr float kReplayCaptionRight = 1256.0f;
constexpr int kReplayCaptionFontSize = 40;

const char* const kMissionTerminated = "MISSION TERMINATED";
const char* const kNewHighScore = "NEW HIGH SCORE!";

std::unique_ptr<Label> CreateShadowedLabel(Vector2 position, std::string text, Font font,
                                           int fontSize, Color color, Color shadow) {
    auto label = std::make_unique<Label>(position, std::move(text), font, fontSize, color);
    label->shadowEnabled = true;
    label->shadowColor = shadow;
    return label;
}

// The target-ship announcement blinks one and a half times per 3 s pass; its value is
// computed in double, unlike the other animations.
// With flashes reduced it stays on instead.
void BlinkBossEnterLabel(AnimatedLabel& label, float progress) {
    // The sine is mapped from -1..1 to 0..255: progress 0 gives 127, 1/6 about 255, 1/2 gives 0
    // and 1 is back at about 127, so the looping pass joins without a jump in brightness.
    const double value = (std::sin(3.0 * kPiDouble * progress) * 0.5 + 0.5) * 255.0;
    const auto alpha = CaptionsBlink(gameSettings.flashes)
                           ? static_cast<unsigned char>(static_cast<int>(value))
                           : static_cast<unsigned char>(255);
    label.color.a = alpha;
    label.shadowColor.a = alpha;
}

// A back-out curve: the picture rises 200 px, overshoots to about y 340 and settles at 360,
// fading in along an inverted circular curve.
void RiseControlImage(AnimatedTextureImage& image, float progress) {
    const float back = progress - 1.0f;
    // At progress 0, back is -1 and rise is 0, so y is 560; at 1, rise is 1 and y is 360. Between
    // them rise peaks near 1.1 at progress 0.58, which is the y 340 of the overshoot.
    const float rise = (2.70158f * back + 1.70158f) * back * back + 1.0f;
    image.transform.translation.y = rise * kControlImageRise + kControlImageLowY;
    // Progress must stay within 0 to 1, as the root of a negative number is NaN. Half-way the
    // alpha is only 34 (1 - sqrt(0.75) is 0.134), so most of the fade comes after the picture has
    // climbed.
    image.tint.a = AlphaByte((1.0f - std::sqrt(1.0f - progress * progress)) * 255.0f);
}

void PopScoreText(AnimatedLabel& label, float progress) {
    // CircularEaseOut takes a start and a change, not an end: 48 and 32 - 48 = -16 settle at 32.
    // The duration is 1 because progress is already a fraction of the element's own time.
    label.fontSize = static_cast<int>(
        CircularEaseOut(progress, kScorePopFontSize, kScoreFontSize - kScorePopFontSize, 1.0f));
}

void FadeScoreContext(AnimatedLabel& label, float progress) {
    const unsigned char alpha = AlphaByte(FadeOutAlpha(progress));
    label.color.a = alpha;
    label.shadowColor.a = alpha;
}

void PulseHeadline(AnimatedLabel& label, float progress) {
    // A full sine turn per pass: 72 at progress 0, 88 at 0.25, 56 at 0.75 and about 72 again at 1,
    // so the loop has no jump in size.
    label.fontSize =
        static_cast<int>(std::sin(kTwoPi * progress) * kHeadlinePulse + kHeadlineFontSize);
}

}  // namespace

std::unique_ptr<AnimatedSolidColor> CreateBossExplosionFlash() {
    // Reduced flashes reach only a fraction of full white.
    auto fade = [](AnimatedSolidColor& flash, float progress) {
        // gameSettings is read on every call, so a change of the flash setting also applies to a
        // flash already under way.
        flash.color.a = AlphaByte(FadeOutAlpha(progress) * FlashScale(gameSettings.flashes));
    };
    // After the colour come the length of a pass in seconds, whether it loops and the callable;
    // the animated elements below take the same three at the end. The alpha of 0 keeps the screen
    // clear until the first restart.
    auto flash = std::make_unique<AnimatedSolidColor>(kScreenOrigin, kScreenSize,
                                                      Color{244, 244, 244, 0}, 2.0f, false, fade);
    flash->layer = kOverEverythingLayer;
    return flash;
}

std::unique_ptr<AnimatedLabel> CreateBossEnterLabel(Font uiFont) {
    auto label = std::make_unique<AnimatedLabel>(Vector2{640.0f, 640.0f}, "", uiFont, 28, kPlum,
                                                 3.0f, true, BlinkBossEnterLabel);
    label->shadowEnabled = true;
    label->shadowColor = kInk;
    label->visible = false;
    return label;
}

std::unique_ptr<Label> CreateIntroMessage(Font uiFont) {
    return std::make_unique<Label>(Vector2{640.0f, 100.0f}, "", uiFont, 64, kInk);
}

std::unique_ptr<AnimatedTextureImage> CreateControlImage(Texture2D controlTexture) {
    auto image = std::make_unique<AnimatedTextureImage>(
        Vector2{640.0f, kControlImageStartY}, controlTexture, WHITE, 1.0f, false, RiseControlImage);
    // Height is fixed and width follows the texture's proportions: a picture twice as wide as tall
    // is drawn 800 by 400 whatever its resolution.
    image->size = Vector2{image->aspectRatio * kControlImageHeight, kControlImageHeight};
    // WHITE is opaque and the fade runs only during play, so without this the picture would show
    // at full strength if made visible before its restart.
    image->tint.a = 0;
    image->visible = false;
    return image;
}

std::unique_ptr<AnimatedLabel> CreateScoreText(Font uiFont) {
    auto label = std::make_unique<AnimatedLabel>(Vector2{640.0f, 80.0f}, ScoreLineText(0), uiFont,
                                                 kScoreFontSize, kNavy, 0.5f, false, PopScoreText);
    label->shadowEnabled = true;
    label->shadowColor = kScoreShadow;
    label->shadowOffset = 2.0f;
    label->visible = false;
    return label;
}

std::unique_ptr<AnimatedLabel> CreateScoreContext(Font uiFont) {
    auto label =
        std::make_unique<AnimatedLabel>(Vector2{640.0f, 120.0f}, "", uiFont, 24,
                                        Color{41, 54, 111, 0}, 3.0f, false, FadeScoreContext);
    label->shadowEnabled = true;
    label->shadowColor = kScoreShadow;
    return label;
}

std::unique_ptr<AnimatedSolidColor> CreateDamageFlash() {
    auto fade = [](AnimatedSolidColor& flash, float progress) {
        // Starts at 100 and changes by -100. FlashScale multiplies the result, so a scale of 0.5
        // would start the flash at 50.
        flash.color.a = AlphaByte(CircularEaseOut(progress, 100.0f, -100.0f, 1.0f) *
                                  FlashScale(gameSettings.flashes));
    };
    // Layer 0 like the rest of the display: the explosion flash is the one kept on top.
    return std::make_unique<AnimatedSolidColor>(kScreenOrigin, kScreenSize, Color{117, 62, 83, 0},
                                                0.5f, false, fade);
}

std::string ScoreLineText(int score) {
    return "SCORE: " + std::to_string(score);
}

void ApplyScore(Scene& scene, GameplaySession& session, int points, const std::string& text) {
    // The total is raised before the score line is written, so the line includes this event: 100
    // plus 50 reads SCORE: 150. Two events in one frame both count, but the context line keeps
    // only the second text.
    session.score += points;
    if (auto* scoreText = scene.FindUIElement<AnimatedLabel>(kScoreTextKey)) {
        scoreText->text = ScoreLineText(session.score);
        scoreText->Restart();
    }
    if (auto* context = scene.FindUIElement<AnimatedLabel>(kScoreContextKey)) {
        context->text = text;
        context->Restart();
    }
}

std::unique_ptr<AnimatedSolidColor> CreateGameOverBackground() {
    auto fadeIn = [](AnimatedSolidColor& veil, float progress) {
        veil.color.a = AlphaByte(CircularEaseOut(progress, 0.0f, 80.0f, 1.0f));
    };
    auto veil = std::make_unique<AnimatedSolidColor>(kScreenOrigin, kScreenSize,
                                                     Color{26, 28, 44, 0}, 1.0f, false, fadeIn);
    veil->layer = kBelowEverythingLayer;
    // fadeIn runs only while the veil plays, so without this call it would stay at its built alpha
    // of 0.
    veil->Restart();
    return veil;
}

std::unique_ptr<AnimatedLabel> CreateGameOverLabel(Font uiFont) {
    auto label =
        std::make_unique<AnimatedLabel>(kScreenCentre, kMissionTerminated, uiFont,
                                        kHeadlineFontSize, WHITE, 5.0f, true, PulseHeadline);
    label->shadowEnabled = true;
    label->shadowColor = kInk;
    label->visible = false;
    // ShowGameOverHeadline only makes the label visible and does not restart it, so the pulse has
    // to be set going here.
    label->Restart();
    return label;
}

std::unique_ptr<Label> CreateFinalScoreLabel(Font uiFont) {
    return CreateShadowedLabel(Vector2{640.0f, 560.0f}, FinalScoreText(0), uiFont, 48, kCoral,
                               kPlum);
}

// The figure is fixed in the text here, so the comparison with the best score has to be done
// before the screen is built.
std::unique_ptr<Label> CreateBestScoreLabel(Font uiFont, int bestScore) {
    return CreateShadowedLabel(Vector2{640.0f, 620.0f}, "BEST SCORE: " + std::to_string(bestScore),
                               uiFont, 32, kPlum, kInk);
}

std::unique_ptr<Label> CreateBestNotSavedLabel(Font uiFont) {
    return CreateShadowedLabel(Vector2{640.0f, 660.0f}, "BEST SCORE COULD NOT BE SAVED", uiFont, 24,
                               kPlum, kInk);
}

std::unique_ptr<Label> CreateRestartLabel(Font uiFont) {
    auto label = CreateShadowedLabel(Vector2{640.0f, 100.0f}, "Press ENTER to Restart", uiFont, 24,
                                     kPaper, kInk);
    label->visible = false;
    return label;
}

std::string FinalScoreText(int shownScore) {
    return "FINAL SCORE: " + std::to_string(shownScore);
}

void ShowGameOverHeadline(AnimatedLabel& label, bool isNewHighScore) {
    label.text = isNewHighScore ? kNewHighScore : kMissionTerminated;
    label.visible = true;
    // The ordinary headline keeps the white, the ink shadow and the speed it was built with. The
    // changes below are not undone here: a later call with false would swap the text but leave the
    // gold and the faster pulse.
    if (!isNewHighScore) return;
    label.color = kHighScoreGold;
    label.shadowColor = kInk;
    label.speed = kNewHighScorePulseSpeed;
}

void AddGameOverScreen(Scene& scene, Font uiFont, int bestScore, bool bestKept) {
    scene.AddUIElement(kGameOverBackgroundKey, CreateGameOverBackground());
    scene.AddUIElement(kGameOverLabelKey, CreateGameOverLabel(uiFont));
    scene.AddUIElement(kFinalScoreLabelKey, CreateFinalScoreLabel(uiFont));
    scene.AddUIElement(kBestScoreLabelKey, CreateBestScoreLabel(uiFont, bestScore));
    if (!bestKept) scene.AddUIElement(kBestNotSavedLabelKey, CreateBestNotSavedLabel(uiFont));
    scene.AddUIElement(kRestartLabelKey, CreateRestartLabel(uiFont));
}

void AddPauseScreen(Scene& scene, Font uiFont) {
    auto veil = std::make_unique<SolidColor>(kScreenOrigin, kScreenSize, Color{26, 28, 44, 150});
    veil->origin = kScreenOrigin;
    veil->layer = kOverEverythingLayer + 1;
    // Above the fighter, which stays in sight at the centre.
    auto label = CreateShadowedLabel(Vector2{640.0f, 200.0f}, "PAUSED", uiFont, kHeadlineFontSize,
                                     kPaper, kInk);
    label->layer = kOverEverythingLayer + 2;
    auto hint = CreateShadowedLabel(Vector2{640.0f, 265.0f}, "P or START: resume    ESC: quit",
                                    uiFont, 24, kPaper, kInk);
    hint->layer = kOverEverythingLayer + 2;
    scene.AddUIElement(kPauseVeilKey, std::move(veil));
    scene.AddUIElement(kPauseLabelKey, std::move(label));
    scene.AddUIElement(kPauseHintKey, std::move(hint));
    // Hides all three by key, so it has to follow the AddUIElement calls; before them it would
    // find nothing to hide.
    ShowPauseScreen(scene, false);
}

// Right-aligned in the top right corner, clear of the score line in the middle.
std::unique_ptr<Label> CreateCornerLabel(float y, std::string text, Font uiFont, int fontSize,
                                         Color color) {
    auto label = CreateShadowedLabel(Vector2{kReplayCaptionRight, y}, std::move(text), uiFont,
                                     fontSize, color, kInk);
    // The anchor is the top right corner, so x 1256 leaves a margin of 24 px on the 1280 px frame
    // and longer text grows to the left.
    label->origin = Vector2{1.0f, 0.0f};
    label->layer = kOverEverythingLayer + 2;
    return label;
}

void AddReplayCaption(Scene& scene, Font uiFont) {
    scene.AddUIElement(kReplayCaptionKey,
                       CreateCornerLabel(20.0f, "REPLAY", uiFont, kReplayCaptionFontSize, kCoral));
    scene.AddUIElement(kReplayHintKey, CreateCornerLabel(68.0f, "F: 4x SPEED    ENTER or R: END",
                                                         uiFont, 20, kPaper));
}

void ShowReplayCaption(Scene& scene, bool shown) {
    // The diverged note is not in this list, so hiding the caption leaves it as it is.
    for (const char* key : {kReplayCaptionKey, kReplayHintKey}) {
        if (UIElement* element = scene.FindUIElement<UIElement>(key)) element->visible = shown;
    }
}

void AddReplayDivergedNote(Scene& scene, Font uiFont) {
    scene.AddUIElement(kReplayDivergedKey,
                       CreateCornerLabel(20.0f, "REPLAY: diverged", uiFont, 24, kCoral));
}

void AddWatchReplayHint(Scene& scene, Font uiFont) {
    auto hint =
        CreateShadowedLabel(Vector2{640.0f, 132.0f}, "R: WATCH REPLAY", uiFont, 20, kPaper, kInk);
    hint->visible = false;
    scene.AddUIElement(kWatchReplayHintKey, std::move(hint));
}

void ShowPauseScreen(Scene& scene, bool shown) {
    for (const char* key : {kPauseVeilKey, kPauseLabelKey, kPauseHintKey}) {
        if (UIElement* element = scene.FindUIElement<UIElement>(key)) element->visible = shown;
    }
}

void AddMainMenuHint(Scene& scene, Font uiFont) {
    auto hint = CreateShadowedLabel(Vector2{640.0f, 160.0f}, "BACKSPACE: MAIN MENU", uiFont, 20,
                                    kPaper, kInk);
    hint->visible = false;
    scene.AddUIElement(kMainMenuHintKey, std::move(hint));
}

void WriteGameOverHints(Scene& scene, const Bindings& bindings, Device device) {
    const std::pair<const char*, std::string> hints[] = {
        {kRestartLabelKey, RestartPromptText(bindings, device)},
        {kWatchReplayHintKey, WatchReplayHintText(bindings, device)},
        {kMainMenuHintKey, MainMenuHintText(bindings, device)},
    };
    // Only the text changes, so a hint stays shown or hidden as the game-over state left it, and a
    // hint that was not added is skipped.
    for (const auto& [key, text] : hints) {
        if (auto* label = scene.FindUIElement<Label>(key)) label->text = text;
    }
}

void WritePauseHint(Scene& scene, const Bindings& bindings) {
    if (auto* hint = scene.FindUIElement<Label>(kPauseHintKey)) {
        hint->text = PauseHintText(bindings);
    }
}

void WriteReplayHint(Scene& scene, const Bindings& bindings, Device device) {
    if (auto* hint = scene.FindUIElement<Label>(kReplayHintKey)) {
        hint->text = ReplayKeysText(bindings, device);
    }
}

Device DeviceInUse(const PlayerInput& input) {
    return input.gamepadInUse ? Device::Gamepad : Device::KeyboardMouse;
}

namespace {

std::string JoinLabels(const CodeList& codes) {
    std::string joined;
    for (const InputCode& code : codes) {
        // Testing the text so far puts the separator between labels only: one code gives ENTER,
        // two give ENTER or SPACE, and an empty list gives an empty string.
        if (!joined.empty()) joined += " or ";
        joined += CodeLabel(code);
    }
    return joined;
}

Device OtherDevice(Device device) {
    return device == Device::Gamepad ? Device::KeyboardMouse : Device::Gamepad;
}

}  // namespace

std::string BoundLabels(const Bindings& bindings, Action action, Device device) {
    const CodeList& codes = bindings.Of(action, device);
    // The lists are not mixed: the other device's is used only when this one is empty. With a
    // gamepad in use and Confirm bound only to the ENTER key, the prompt still names ENTER.
    // Nothing bound on either gives an empty string.
    return JoinLabels(codes.empty() ? bindings.Of(action, OtherDevice(device)) : codes);
}

// Both devices pause, so both are named.
std::string PauseHintText(const Bindings& bindings) {
    // A copy, because the gamepad's codes are appended to it and the player's bindings must stay
    // as they are.
    CodeList codes = bindings.Of(Action::Pause, Device::KeyboardMouse);
    const CodeList& pad = bindings.Of(Action::Pause, Device::Gamepad);
    codes.insert(codes.end(), pad.begin(), pad.end());
    const std::string keys = JoinLabels(codes);
    // ESC is fixed wording and not looked up, so the way to quit is named even with no pause key
    // bound.
    return keys.empty() ? "ESC: quit" : keys + ": resume    ESC: quit";
}

std::string RestartPromptText(const Bindings& bindings, Device device) {
    return "Press " + BoundLabels(bindings, Action::Confirm, device) + " to Restart";
}

std::string WatchReplayHintText(const Bindings& bindings, Device device) {
    return BoundLabels(bindings, Action::WatchReplay, device) + ": WATCH REPLAY";
}

std::string MainMenuHintText(const Bindings& bindings, Device device) {
    return BoundLabels(bindings, Action::MainMenu, device) + ": MAIN MENU";
}

std::string ReplayKeysText(const Bindings& bindings, Device device) {
    // Each action picks its device on its own, so one line can name a gamepad button beside a key.
    // Confirm and WatchReplay share the END label, hence the fixed "or" between them.
    return BoundLabels(bindings, Action::FastForward, device) + ": 4x SPEED    " +
           BoundLabels(bindings, Action::Confirm, device) + " or " +
           BoundLabels(bindings, Action::WatchReplay, device) + ": END";
}

#include "entities/FighterLifeUI.hpp"

#include <cmath>

#include "assets/Palette.hpp"
#include "scene/Frame.hpp"
#include "ui/Animation.hpp"

namespace {

constexpr Vector2 kRightmostIcon{1190.0f, 630.0f};
constexpr float kIconSpacing = 70.0f;
constexpr float kIconSize = 64.0f;
constexpr Color kIconTint = palette::kInk;
constexpr Vector2 kBonusLabelPosition{1130.0f, 570.0f};
constexpr Color kBonusColor = palette::kOrange;
constexpr Color kBonusShadow = palette::kInk;
constexpr int kBonusFontSize = 24;
constexpr float kBonusSeconds = 3.0f;
constexpr unsigned char kLitAlpha = 255;
constexpr unsigned char kLostAlpha = 100;
constexpr unsigned char kLostInDangerAlpha = 50;
constexpr double kPulseRate = 15.0;  // radians per second: about 2.4 pulses a second

// The product is formed in double precision and only then narrowed to float.
unsigned char PulseAlpha() {
    const float phase = static_cast<float>(GetTime() * kPulseRate);
    return AlphaByte((sinf(phase) * 0.5f + 0.5f) * 255.0f);
}

}  // namespace

FighterLifeUI::FighterLifeUI(GameplaySession* gameplaySession, Icons icons,
                             AnimatedLabel* bonusLabel)
    : GameObject(kRightmostIcon, Vector2{0.0f, 0.0f}),
      gameplaySession(gameplaySession),
      icons(icons),
      bonusLabel(bonusLabel) {}

// The lit icons are the rightmost ones. At one life or none every icon turns to the
// danger tint and the lit one pulses.
void FighterLifeUI::Update() {
    if (gameplaySession) {
        const int lives = gameplaySession->lives;
        const bool danger = lives <= 1;
        const unsigned char litAlpha = danger ? PulseAlpha() : kLitAlpha;
        const unsigned char lostAlpha = danger ? kLostInDangerAlpha : kLostAlpha;
        for (int i = 0; i < kIconCount; ++i) {
            if (!icons[i]) continue;
            icons[i]->tint = danger ? dangerTint : normalTint;
            icons[i]->tint.a = i < lives ? litAlpha : lostAlpha;
        }
    }
    if (bonusLabel) bonusLabel->Update();
}

std::unique_ptr<TextureImage> CreateFighterLifeIcon(int index, Texture2D iconTexture) {
    const Vector2 position{kRightmostIcon.x - kIconSpacing * static_cast<float>(index),
                           kRightmostIcon.y};
    auto icon = std::make_unique<TextureImage>(position, iconTexture, kIconTint);
    icon->size = Vector2{kIconSize, kIconSize};
    return icon;
}

// The message is fully drawn at a restart and fades out along the circular ease;
// it starts hidden and transparent until the first life comes back.
std::unique_ptr<AnimatedLabel> CreateFighterLifeBonusLabel(const GameplayResource& resources) {
    auto fade = [](AnimatedLabel& label, float progress) {
        const unsigned char alpha = AlphaByte(FadeOutAlpha(progress));
        label.color.a = alpha;
        label.shadowColor.a = alpha;
    };
    auto label = std::make_unique<AnimatedLabel>(kBonusLabelPosition, "CONDITION RESTORED +1",
                                                 resources.font, kBonusFontSize, kBonusColor,
                                                 kBonusSeconds, false, fade);
    label->color.a = 0;
    label->shadowEnabled = true;
    label->shadowColor = kBonusShadow;
    label->visible = false;
    return label;
}

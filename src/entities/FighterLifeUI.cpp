#include "entities/FighterLifeUI.hpp"

#include <cmath>

#include "scene/Frame.hpp"
#include "ui/Animation.hpp"

namespace {

constexpr Vector2 kRightmostIcon{1190.0f, 630.0f};
constexpr Vector2 kBonusLabelPosition{1130.0f, 570.0f};
constexpr Color kBonusColor{239, 125, 87, 255};
constexpr Color kBonusShadow{26, 28, 44, 255};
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

FighterLifeUI::FighterLifeUI(const GameplayResource& resources, GameplaySession* gameplaySession,
                             Texture2D iconTexture)
    : GameObject(kRightmostIcon, Vector2{0.0f, 0.0f}), gameplaySession(gameplaySession) {
    CreateIcons(iconTexture);
    CreateBonusLabel(resources);
}

void FighterLifeUI::CreateIcons(Texture2D iconTexture) {
    for (int i = 0; i < kIconCount; ++i) {
        const Vector2 position{kRightmostIcon.x - iconSpacing * static_cast<float>(i),
                               kRightmostIcon.y};
        auto icon = std::make_unique<TextureImage>(position, iconTexture, normalTint);
        icon->size = Vector2{iconSize, iconSize};
        icons[i] = icon.get();
        iconElements[i] = std::move(icon);
    }
}

// The message is fully drawn at a restart and fades out along the circular ease;
// it starts hidden and transparent until the first life comes back.
void FighterLifeUI::CreateBonusLabel(const GameplayResource& resources) {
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
    bonusLabel = label.get();
    bonusLabelElement = std::move(label);
}

// The lit icons are the rightmost ones. At one life or none every icon turns to the
// danger tint and the lit one pulses.
void FighterLifeUI::Update() {
    if (gameplaySession) {
        const int lives = gameplaySession->lives;
        const bool danger = lives <= 1;
        const unsigned char litAlpha = danger ? PulseAlpha() : kLitAlpha;
        const unsigned char lostAlpha = danger ? kLostInDangerAlpha : kLostAlpha;
        for (int i = 0; i < kIconCount; ++i) {
            icons[i]->tint = danger ? dangerTint : normalTint;
            icons[i]->tint.a = i < lives ? litAlpha : lostAlpha;
        }
    }
    if (bonusLabel) bonusLabel->Update();
}

// The life indicator in the lower right corner: three fighter icons, lit for each life
// left, turning red-brown and pulsing at the last life, and the "CONDITION RESTORED +1"
// message shown when a destroyed target ship gives a life back.
#pragma once

#include <raylib.h>

#include <array>
#include <memory>

#include "assets/Assets.hpp"
#include "gameplay/GameplaySession.hpp"
#include "scene/GameObject.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/TextureImage.hpp"

// The indicator draws nothing itself: its icons and label are UI elements the scene draws.
//
// UI ownership: the constructor builds the icons and the label into `iconElements` and
// `bonusLabelElement`, which own them until the scene moves them into its UI map
// ("FighterLifeIcon_0".."2", "FighterLifeBonusLabel"). `icons` and `bonusLabel` are plain
// observers the indicator drives; the scene deletes its game objects before its UI
// elements, so they stay valid for the indicator's whole life.
class FighterLifeUI : public GameObject {
public:
    static constexpr int kIconCount = 3;

    FighterLifeUI(const GameplayResource& resources, GameplaySession* gameplaySession,
                  Texture2D iconTexture);

    // Recolours the icons from the lives left, then advances the bonus label once more:
    // the scene's UI pass advances it too, so its 3-second fade is over in 1.5 seconds.
    void Update() override;

    // The run's record, owned by the play-state machine; the scene rebuilds the
    // indicator whenever it replaces the record.
    GameplaySession* gameplaySession;
    // Icon i stands for life i + 1, counted from the right.
    std::array<TextureImage*, kIconCount> icons{};
    AnimatedLabel* bonusLabel = nullptr;
    float iconSpacing = 70.0f;
    float iconSize = 64.0f;
    Color normalTint{26, 28, 44, 255};   // while more than one life is left
    Color dangerTint{117, 62, 83, 255};  // at one life or none

    // Held only until the scene takes them into its UI map.
    std::array<std::unique_ptr<TextureImage>, kIconCount> iconElements;
    std::unique_ptr<AnimatedLabel> bonusLabelElement;

private:
    void CreateIcons(Texture2D iconTexture);
    void CreateBonusLabel(const GameplayResource& resources);
};

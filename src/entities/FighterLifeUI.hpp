// The life indicator in the lower right corner: three fighter icons, lit for each life
// left, turning red-brown and pulsing at the last life, and the "CONDITION RESTORED +1"
// message shown when a destroyed target ship gives a life back.
#pragma once

#include <raylib.h>

#include <array>
#include <memory>

#include "assets/Assets.hpp"
#include "assets/Palette.hpp"
#include "entities/GameplaySession.hpp"
#include "scene/GameObject.hpp"
#include "ui/AnimatedElements.hpp"
#include "ui/TextureImage.hpp"

// The indicator draws nothing itself: its icons and label are UI elements the scene draws.
//
// UI ownership: the icons and the label are built by the two factories below and owned by
// the scene's UI map ("FighterLifeIcon_0".."2", "FighterLifeBonusLabel"); the indicator is
// handed them as plain observers it drives. The scene deletes its game objects before its
// UI elements, so they stay valid for the indicator's whole life.
class FighterLifeUI : public GameObject {
public:
    static constexpr int kIconCount = 3;

    using Icons = std::array<TextureImage*, kIconCount>;

    FighterLifeUI(GameplaySession* gameplaySession, Icons icons, AnimatedLabel* bonusLabel);

    // Recolours the icons from the lives left, then advances the bonus label once more:
    // the scene's UI pass advances it too, so its 3-second fade is over in 1.5 seconds.
    void Update() override;

    // The run's record, owned by the play-state machine; the scene rebuilds the
    // indicator whenever it replaces the record.
    GameplaySession* gameplaySession;
    // Icon i stands for life i + 1, counted from the right.
    Icons icons{};
    AnimatedLabel* bonusLabel = nullptr;
    Color normalTint = palette::kInk;   // while more than one life is left
    Color dangerTint = palette::kWine;  // at one life or none
};

// Life icon `index` (0 is the rightmost), in the normal tint.
std::unique_ptr<TextureImage> CreateFighterLifeIcon(int index, Texture2D iconTexture);
// "CONDITION RESTORED +1" above the icons: hidden and transparent until a life comes back.
std::unique_ptr<AnimatedLabel> CreateFighterLifeBonusLabel(const GameplayResource& resources);

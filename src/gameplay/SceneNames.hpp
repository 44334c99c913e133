// The names the gameplay scene keeps its objects and elements under. Every lookup goes
// through these, so a misspelt name fails to compile instead of silently finding nothing.
#pragma once

// Game objects.
inline constexpr const char* kPlayerFighterName = "playerFighter";
inline constexpr const char* kBulletManagerName = "BulletManager";
inline constexpr const char* kMissileManagerName = "MissileManager";
inline constexpr const char* kFlareManagerName = "FlareManager";
inline constexpr const char* kBossEngageName = "BossEngage";
inline constexpr const char* kFighterLifeUIName = "FighterLifeUI";

// UI elements.
inline constexpr const char* kBossExplosionFlashKey = "BossExplosionSolidColor";
inline constexpr const char* kBossEnterLabelKey = "BossEnterLabel";
inline constexpr const char* kIntroMessageKey = "IntroMessege";
inline constexpr const char* kControlImageKey = "ControlImage";
inline constexpr const char* kScoreTextKey = "ScoreText";
inline constexpr const char* kScoreContextKey = "ScoreContext";
inline constexpr const char* kDamageFlashKey = "DamageFlash";
inline constexpr const char* kFlareCoolDownIconKey = "FlareCoolDownUI";
inline constexpr const char* kFlareCoolDownLabelKey = "FlareCoolDownLabel";
// Followed by the icon's index, 0 to 2.
inline constexpr const char* kFighterLifeIconKeyPrefix = "FighterLifeIcon_";
inline constexpr const char* kFighterLifeBonusLabelKey = "FighterLifeBonusLabel";
inline constexpr const char* kGameOverBackgroundKey = "GameOverBackground";
inline constexpr const char* kGameOverLabelKey = "GameOverLabel";
inline constexpr const char* kFinalScoreLabelKey = "FinalScoreLabel";
inline constexpr const char* kBestScoreLabelKey = "BestScoreLabel";
inline constexpr const char* kRestartLabelKey = "RestartLabel";
inline constexpr const char* kBestNotSavedLabelKey = "BestNotSavedLabel";
inline constexpr const char* kPauseVeilKey = "PauseVeil";
inline constexpr const char* kPauseLabelKey = "PauseLabel";
inline constexpr const char* kPauseHintKey = "PauseHint";
inline constexpr const char* kReplayCaptionKey = "ReplayCaption";
inline constexpr const char* kReplayHintKey = "ReplayHint";
inline constexpr const char* kReplayDivergedKey = "ReplayDiverged";
inline constexpr const char* kWatchReplayHintKey = "WatchReplayHint";
inline constexpr const char* kMainMenuHintKey = "MainMenuHint";
// The intro's list of the player's own controls, standing in for the control picture.
inline constexpr const char* kControlCardKey = "ControlCard";
inline constexpr const char* kPromptHighlightKey = "PromptHighlight";

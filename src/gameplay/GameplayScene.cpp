#include "gameplay/GameplayScene.hpp"

#include <algorithm>
#include <utility>

#include "entities/Bullet.hpp"
#include "entities/Fighter.hpp"
#include "entities/FighterLifeUI.hpp"
#include "entities/Flare.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "gameplay/ControlCard.hpp"
#include "gameplay/GameOverState.hpp"
#include "gameplay/Hud.hpp"
#include "gameplay/MainPlayState.hpp"
#include "gameplay/PauseMenu.hpp"
#include "gameplay/PrePlayState.hpp"
#include "gameplay/PromptClicks.hpp"
#include "gameplay/RunStartCapture.hpp"
#include "input/PlayerInput.hpp"
#include "input/Rumble.hpp"
#include "options/OptionsMenu.hpp"
#include "scene/Frame.hpp"
#include "settings/Settings.hpp"
#include "storage/HighScore.hpp"

namespace {

constexpr int kFighterLayer = 4;
constexpr float kNormalZoom = 0.5f;
constexpr float kTargetShipZoom = 0.25f;  // zoomed out while a target ship is on the field
constexpr float kTargetDestroyedShake = 80.0f;
constexpr int kTargetShipPoints = 500;
constexpr int kLargestSeed = 0x3FFFFFFF;

// Whatever step the world takes, the run's record can keep it.
static_assert(kLongestFrameStep <= kLongestRecordedFrameTime);

struct MissileDifficulty {
    Vector2 launchInterval;  // (min, max) seconds between launches
    float turnRate;          // degrees per 1/60 s
};

constexpr MissileDifficulty kRunStart{{5.0f, 9.0f}, 2.0f};

// How hard and how long the gamepads shake, before the player's setting scales it.
struct Rumble {
    float level;
    float seconds;
};
constexpr Rumble kHitRumble{1.0f, 0.35f};
constexpr Rumble kTargetDestroyedRumble{0.8f, 0.6f};
constexpr Rumble kNearBurstRumble{0.5f, 0.25f};
constexpr float kNearBurstDistance = 300.0f;  // world units from the fighter

// Only what the player lives through is felt: a recorded run being shown leaves the pads
// still, and so does what is left of its world after its replay ends.
void RumbleUnlessShown(bool shown, Rumble rumble) {
    if (shown) return;
    RumbleGamepads(VibrationStrength(gameSettings.vibration) * rumble.level, rumble.seconds);
}

// Missiles come slowly while a target ship is on the field...
MissileDifficulty WhileTargetShipPresent(int targetsDestroyed) {
    if (targetsDestroyed <= 2) return {{10.0f, 15.0f}, 2.0f};
    return {{8.0f, 10.0f}, 2.5f};
}

// ...and faster after every ship destroyed.
MissileDifficulty AfterTargetShipDestroyed(int targetsDestroyed) {
    if (targetsDestroyed <= 1) return {{3.5f, 7.0f}, 2.25f};
    if (targetsDestroyed <= 3) return {{3.0f, 4.0f}, 2.5f};
    if (targetsDestroyed <= 5) return {{2.5f, 3.5f}, 2.6f};
    return {{2.0f, 3.0f}, 2.75f};
}

}  // namespace

GameplayScene::GameplayScene(DefaultData& data, GameplayResource& resource,
                             CameraObject* cameraObject, CloudGenerator* cloudGenerator,
                             GameplayExits exits)
    : Scene(data),
      resource(resource),
      cameraObject(cameraObject),
      cloudGenerator(cloudGenerator),
      exits(std::move(exits)) {
    clearColor = kSkyColor;
    // raylib seeds its generator from the clock at start-up; the runs' seeds follow from it.
    runSeeds.seed(static_cast<std::minstd_rand::result_type>(GetRandomValue(1, kLargestSeed)));
    CreatePlayerFighter();
    stateMachine = std::make_unique<GameplayStateMachine>(resource, this);
    CreatePauseMenu();
}

void GameplayScene::CreatePauseMenu() {
    PauseMenu::Actions actions;
    actions.resume = [this] { Resume(); };
    actions.options = [this] { OpenOptions(); };
    actions.mainMenu = [this] { LeaveForMainMenu(); };
    actions.quit = [this] {
        if (exits.quit) exits.quit();
    };
    pauseMenu = std::make_unique<PauseMenu>(*defaultData, std::move(actions));
}

GameplayScene::~GameplayScene() {
    DestroyGameObjects();
    // The states look everything up by name, so they find the objects gone and skip them.
    stateMachine->Shutdown();
    stateMachine.reset();
}

void GameplayScene::CreatePlayerFighter() {
    auto* bullets =
        AddGameObject(kBulletManagerName, std::make_unique<BulletManager>(resource.bulletTexture));
    auto fighter = std::make_unique<Fighter>(resource, bullets, nullptr);
    fighter->layer = kFighterLayer;
    Fighter* player = AddGameObject(kPlayerFighterName, std::move(fighter));
    // From now on the view follows the fighter, in the menu as in play.
    if (cameraObject) cameraObject->followTarget = &player->transform.translation;
    player->onHit = [this] { OnPlayerHit(); };
}

void GameplayScene::OnSceneEnter(Scene* previous) {
    // A replay dropped on the menu builds its own run in its first step.
    if (replaying) {
        Scene::OnSceneEnter(previous);
        return;
    }
    const bool runStanding = !uiElements.empty() || FindGameObject(kMissileManagerName) ||
                             FindGameObject(kFlareManagerName) || FindGameObject(kBossEngageName);
    if (runStanding) {
        Reset();  // ends by entering again, with nothing left standing
        return;
    }
    Scene::OnSceneEnter(previous);
    const std::uint32_t seed = NextRunSeed();
    NoteRunBuilt(seed);
    SetRandomSeed(seed);
    showingRecordedRun = false;
    BuildRun();
}

void GameplayScene::BuildRun() {
    CreateMissileManager();
    CreateFlareManager();
    AddUIElement(kBossExplosionFlashKey, CreateBossExplosionFlash());
    CreateTargetShips();
    CreateLifeIndicator();
    CreateHud();
    // Entered at once on the first build; inside a restart (the game-over state's Update)
    // it waits for the end of the scene's update.
    stateMachine->ChangeState(std::make_unique<PrePlayState>(this, stateMachine.get()));
}

// Kept well inside the range raylib draws from without overflow.
std::uint32_t GameplayScene::NextRunSeed() {
    return static_cast<std::uint32_t>(runSeeds()) & static_cast<std::uint32_t>(kLargestSeed);
}

// Every run draws its random numbers from a seed of its own; the world it starts from is
// taken as it stands at the build, before anything of the frame moves it further.
void GameplayScene::NoteRunBuilt(std::uint32_t seed) {
    RunStart start = CaptureRunStart(cloudGenerator, cameraObject);
    start.seed = seed;
    start.targetsDestroyed = targetsDestroyed;
    start.readyToStart = readyToStart;
    builtRun = BuiltRun{std::move(start), updatesDone};
}

void GameplayScene::CreateMissileManager() {
    auto missiles = std::make_unique<MissileManager>(
        FindGameObject<Fighter>(kPlayerFighterName), resource, cameraObject,
        [this](int points, const std::string& text) { AddScore(points, text); });
    missiles->onFuelOutBurst = [this](float distance) {
        if (distance <= kNearBurstDistance)
            RumbleUnlessShown(ShowingRecordedRun(), kNearBurstRumble);
    };
    AddGameObject(kMissileManagerName, std::move(missiles));
    SetMissileDifficulty(kRunStart.launchInterval, kRunStart.turnRate);
}

void GameplayScene::CreateFlareManager() {
    TextureImage* icon = AddUIElement(kFlareCoolDownIconKey, CreateFlareCooldownIcon(resource));
    Label* label =
        AddUIElement(kFlareCoolDownLabelKey, CreateFlareCooldownLabel(defaultData->font));
    AddGameObject(
        kFlareManagerName,
        std::make_unique<FlareManager>(
            FindGameObject<Fighter>(kPlayerFighterName), resource, icon, label,
            [this](Flare* flare) { OnFlareLaunched(flare); }, [this] { OnFlareExpired(); }));
}

void GameplayScene::CreateTargetShips() {
    AnimatedLabel* announcement =
        AddUIElement(kBossEnterLabelKey, CreateBossEnterLabel(defaultData->font));
    auto ships = std::make_unique<BossManager>(FindGameObject<Fighter>(kPlayerFighterName),
                                               resource, announcement);
    ships->onTargetSpawned = [this](BossInstance* ship) { OnTargetSpawned(ship); };
    ships->onTargetDestroyed = [this] { OnTargetDestroyed(); };
    AddGameObject(kBossEngageName, std::move(ships));
}

void GameplayScene::CreateLifeIndicator() {
    FighterLifeUI::Icons icons{};
    for (int i = 0; i < FighterLifeUI::kIconCount; ++i) {
        icons[i] = AddUIElement(kFighterLifeIconKeyPrefix + std::to_string(i),
                                CreateFighterLifeIcon(i, resource.fighterUITexture));
    }
    AnimatedLabel* bonusLabel =
        AddUIElement(kFighterLifeBonusLabelKey, CreateFighterLifeBonusLabel(resource));
    AddGameObject(kFighterLifeUIName, std::make_unique<FighterLifeUI>(
                                          stateMachine->gameplaySession.get(), icons, bonusLabel));
}

void GameplayScene::CreateHud() {
    const Font font = defaultData->font;
    AddUIElement(kIntroMessageKey, CreateIntroMessage(font));
    AddUIElement(kControlImageKey, CreateControlImage(resource.controlTexture));
    AddUIElement(kControlCardKey, CreateControlCard(font));
    // Over the control card; the game-over hints, added later, are drawn over it.
    AddUIElement(kPromptHighlightKey, CreatePromptHighlight());
    AddUIElement(kScoreTextKey, CreateScoreText(font));
    AddUIElement(kScoreContextKey, CreateScoreContext(font));
    AddUIElement(kDamageFlashKey, CreateDamageFlash());
    AddPauseScreen(*this, font);
}

void GameplayScene::Reset() {
    ClearRun();
    SetRandomSeed(NextRunSeed());
    if (cloudGenerator) cloudGenerator->ScatterClouds();
    // A run that ended with a target ship on the field must not start the next one zoomed
    // out with nothing in sight. The shake carries over.
    if (cameraObject) {
        cameraObject->targetZoom = kNormalZoom;
        cameraObject->camera.zoom = kNormalZoom;
    }
    CreatePlayerFighter();
    OnSceneEnter(nullptr);
}

// Nothing of the run is left but the scene itself, the difficulty and the intro seen.
void GameplayScene::ClearRun() {
    paused = false;
    pausedStreams.clear();
    DestroyGameObjects();
    ClearUIElements();
    stateMachine->gameplaySession = std::make_unique<GameplaySession>();
}

void GameplayScene::DestroyGameObjects() {
    // The camera lets go of the fighter before it goes.
    if (cameraObject) cameraObject->followTarget = nullptr;
    RemoveGameObject(kFlareManagerName);
    ClearGameObjects();
}

void GameplayScene::Update() {
    ++updatesDone;
    FollowFlashesSetting();
    Scene::Update();
    stateMachine->UpdateCurrentState();
}

// A replay's input is the record's, in which a click on a prompt is already its key.
std::vector<ClickablePrompt> GameplayScene::PromptsToClick() const {
    if (replaying || !stateMachine->currentState) return {};
    return stateMachine->currentState->ClickablePrompts();
}

void GameplayScene::AnswerPromptClicks(PlayerInput& input) {
    AnswerClicksOnPrompts(*this, PromptsToClick(), input);
}

// The options can change while a run is paused, under a marked target ship.
void GameplayScene::FollowFlashesSetting() {
    if (auto* ships = FindGameObject<BossManager>(kBossEngageName)) {
        ships->markerCaptionBlinks = CaptionsBlink(gameSettings.flashes);
    }
}

void GameplayScene::UpdatePause() {
    resumedThisFrame = false;
    // A replay takes no input but its own keys, which its caption names.
    if (replaying) {
        WriteReplayHint(*this, gameSettings.bindings, DeviceInUse(playerInput));
        return;
    }
    if (paused) {
        UpdatePauseMenu();
        return;
    }
    if (!CurrentMainPlay()) return;
    if (playerInput.pausePressed || playerInput.mustPause) Pause();
}

// The options screen, while open, hears everything: P and Start do not resume under it,
// and BACKSPACE or B close it before they can resume play.
void GameplayScene::UpdatePauseMenu() {
    if (OptionsOpen()) {
        options->Update(playerInput);
        return;
    }
    if (playerInput.pausePressed || playerInput.menuBack) {
        Resume();
        return;
    }
    pauseMenu->Update(playerInput);
}

void GameplayScene::OpenOptions() {
    if (!options) {
        options = std::make_unique<OptionsMenu>(
            *defaultData,
            [this](const Settings& settings) {
                if (exits.settingsChanged) exits.settingsChanged(settings);
                FollowFlashesSetting();
            },
            // The pause keys may have been bound anew.
            [this] { WritePauseHint(*this, gameSettings.bindings); });
    }
    options->Open();
}

bool GameplayScene::OptionsOpen() const {
    return options && options->IsOpen();
}

bool GameplayScene::TakingEveryKey() const {
    return options && options->TakingBinding();
}

void GameplayScene::DrawUI() {
    Scene::DrawUI();
    if (paused) pauseMenu->Draw();
    if (OptionsOpen()) options->Draw();
}

// The music and the engine stop where they are. The gun is silenced as if the trigger
// were let go: the player may let go while paused, and holding it again restarts it.
void GameplayScene::Pause() {
    paused = true;
    pausedStreams.clear();
    auto* fighter = FindGameObject<Fighter>(kPlayerFighterName);
    for (Music stream : {resource.music, fighter ? fighter->engineSound : Music{}}) {
        if (!IsMusicValid(stream) || !IsMusicStreamPlaying(stream)) continue;
        PauseMusicStream(stream);
        pausedStreams.push_back(stream);
    }
    if (fighter && IsMusicValid(fighter->gunSound)) StopMusicStream(fighter->gunSound);
    ShowPauseScreen(*this, true);
    WritePauseHint(*this, gameSettings.bindings);
    pauseMenu->Open(playerInput.pointer);
}

void GameplayScene::Resume() {
    paused = false;
    resumedThisFrame = true;
    for (Music stream : pausedStreams) ResumeMusicStream(stream);
    pausedStreams.clear();
    ShowPauseScreen(*this, false);
}

void GameplayScene::AddScore(int points, const std::string& text) {
    ApplyScore(*this, *stateMachine->gameplaySession, points, text);
}

void GameplayScene::SetMissileDifficulty(Vector2 launchInterval, float missileTurnRate) {
    auto* missiles = FindGameObject<MissileManager>(kMissileManagerName);
    if (!missiles) return;
    missiles->spawnInterval = launchInterval;
    missiles->missileTurnRate = missileTurnRate;
    const int shortest = static_cast<int>(launchInterval.x * 100.0f);
    const int longest = static_cast<int>(launchInterval.y * 100.0f);
    missiles->spawnTimer = static_cast<float>(GetRandomValue(shortest, longest)) * 0.01f;
    // The countdown starts over, so its warning must sound again two seconds before launch.
    missiles->alertPlayed = false;
}

bool GameplayScene::AtGameOver() const {
    return dynamic_cast<GameOverState*>(stateMachine->currentState.get()) != nullptr;
}

MainPlayState* GameplayScene::CurrentMainPlay() const {
    return dynamic_cast<MainPlayState*>(stateMachine->currentState.get());
}

// Missiles in flight chase the flare; those launched later still chase the fighter.
void GameplayScene::OnFlareLaunched(Flare* flare) {
    auto* missiles = FindGameObject<MissileManager>(kMissileManagerName);
    if (!missiles) return;
    for (auto& missile : missiles->missiles) missile->target = flare;
}

// Lured missiles fly on blind until their fuel or range runs out; they never come back.
void GameplayScene::OnFlareExpired() {
    auto* missiles = FindGameObject<MissileManager>(kMissileManagerName);
    if (!missiles) return;
    for (auto& missile : missiles->missiles) missile->target = nullptr;
}

void GameplayScene::OnTargetSpawned(BossInstance* ship) {
    const MissileDifficulty slower = WhileTargetShipPresent(targetsDestroyed);
    SetMissileDifficulty(slower.launchInterval, slower.turnRate);
    if (auto* bullets = FindGameObject<BulletManager>(kBulletManagerName)) {
        bullets->SetTarget(ship, nullptr);
    }
    if (cameraObject) cameraObject->targetZoom = kTargetShipZoom;
}

// Runs before the ship is deleted: the bullets must let go of it here.
void GameplayScene::OnTargetDestroyed() {
    if (auto* bullets = FindGameObject<BulletManager>(kBulletManagerName)) bullets->ClearTarget();
    if (cameraObject) {
        cameraObject->targetZoom = kNormalZoom;
        cameraObject->shakeAmount = kTargetDestroyedShake;
    }
    AddScore(kTargetShipPoints, "TARGET DESTROYED +500");
    RumbleUnlessShown(ShowingRecordedRun(), kTargetDestroyedRumble);
    targetsDestroyed = std::min(targetsDestroyed + 1, kMostTargetsDestroyed);
    if (auto* flash = FindUIElement<AnimatedSolidColor>(kBossExplosionFlashKey)) {
        flash->Restart();
    }
    if (MainPlayState* play = CurrentMainPlay()) play->RestoreLife();
    const MissileDifficulty faster = AfterTargetShipDestroyed(targetsDestroyed);
    SetMissileDifficulty(faster.launchInterval, faster.turnRate);
}

// Only play counts hits: during the intro and the game-over screen nothing changes. The
// gamepads shake with every missile that reaches the fighter, as the screen does.
void GameplayScene::OnPlayerHit() {
    RumbleUnlessShown(ShowingRecordedRun(), kHitRumble);
    if (MainPlayState* play = CurrentMainPlay()) play->OnPlayerHit();
}

void GameplayScene::OnRunEnded(const RunResult& result, bool newBestSaved) {
    runEnding = RunEnding{TakeFingerprint(0), result, newBestSaved};
}

std::optional<GameplayScene::BuiltRun> GameplayScene::TakeBuiltRun() {
    return std::exchange(builtRun, std::nullopt);
}

std::optional<GameplayScene::RunEnding> GameplayScene::TakeRunEnding() {
    return std::exchange(runEnding, std::nullopt);
}

bool GameplayScene::TakeWatchAgainRequest() {
    return std::exchange(watchAgainRequested, false);
}

bool GameplayScene::RequestWatchAgain() {
    if (!canWatchAgain || replaying) return false;
    watchAgainRequested = true;
    return true;
}

void GameplayScene::KeepRunBeingLeft() {
    if (replaying || !CurrentMainPlay()) return;
    const BestScoreUpdate best = UpdateBestScore(stateMachine->gameplaySession->score);
    OnRunEnded(RunResult{best.best, best.isNewHighScore}, best.saved);
}

void GameplayScene::LeaveForMainMenu() {
    KeepRunBeingLeft();
    if (exits.toMainMenu) exits.toMainMenu();
}

void GameplayScene::OnSceneExit(Scene* next) {
    Scene::OnSceneExit(next);
    StopRunSounds();
    paused = false;
    ShowPauseScreen(*this, false);
    // A target ship on the field had the view zoomed out; the menu shows its own view.
    if (cameraObject) {
        cameraObject->targetZoom = kNormalZoom;
        cameraObject->camera.zoom = kNormalZoom;
    }
}

// The pause holds the combat music and the engine where they stopped: they stop for good.
// The player leaves for the menu only from the pause or the game over, where the music
// has stopped with play; running play's music is the play state's to stop as it leaves.
void GameplayScene::StopRunSounds() {
    for (Music stream : pausedStreams) StopMusicStream(stream);
    pausedStreams.clear();
    const auto* fighter = FindGameObject<Fighter>(kPlayerFighterName);
    if (!fighter) return;
    for (Music loop : {fighter->engineSound, fighter->gunSound}) {
        if (IsMusicValid(loop) && IsMusicStreamPlaying(loop)) StopMusicStream(loop);
    }
}

void GameplayScene::BeginShowingRecordedRun(const RunRecord& record) {
    replaying = true;
    showingRecordedRun = true;
    replayedResult = record.result;
    replayedFinalScore = record.end.score;
    liveTargetsDestroyed = targetsDestroyed;
    liveReadyToStart = readyToStart;
}

int GameplayScene::FinalScoreToShow() const {
    if (cuttingReplayShort) return replayedFinalScore;
    return stateMachine->gameplaySession->score;
}

void GameplayScene::BuildRecordedRun(const RunStart& start) {
    ClearRun();
    RestoreRunStart(start, cloudGenerator, cameraObject);
    targetsDestroyed = start.targetsDestroyed;
    readyToStart = start.readyToStart;
    CreatePlayerFighter();
    SetRandomSeed(start.seed);
    BuildRun();
    AddReplayCaption(*this, defaultData->font);
}

void GameplayScene::EndRecordedRun(bool diverged) {
    if (!replaying) return;
    ShowReplayCaption(*this, false);
    if (diverged) AddReplayDivergedNote(*this, defaultData->font);
    // Cut short, or gone another way: the run's own game-over screen comes back at once.
    if (!AtGameOver()) {
        cuttingReplayShort = true;
        stateMachine->ChangeState(std::make_unique<GameOverState>(this, stateMachine.get()));
        cuttingReplayShort = false;
    }
    replaying = false;
    targetsDestroyed = liveTargetsDestroyed;
    readyToStart = liveReadyToStart;
}

RunFingerprint GameplayScene::TakeFingerprint(std::int32_t frame) const {
    RunFingerprint fingerprint;
    fingerprint.frame = frame;
    fingerprint.score = stateMachine->gameplaySession->score;
    fingerprint.lives = stateMachine->gameplaySession->lives;
    if (const auto* fighter = FindGameObject<Fighter>(kPlayerFighterName)) {
        fingerprint.x = fighter->transform.translation.x;
        fingerprint.y = fighter->transform.translation.y;
        fingerprint.heading = fighter->heading;
    }
    if (const auto* missiles = FindGameObject<MissileManager>(kMissileManagerName)) {
        fingerprint.missiles = static_cast<std::int32_t>(missiles->missiles.size());
    }
    if (const auto* ships = FindGameObject<BossManager>(kBossEngageName)) {
        fingerprint.ships = ships->target ? 1 : 0;
    }
    return fingerprint;
}

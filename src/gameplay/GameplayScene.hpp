// The scene that runs the game itself, one run after another: it builds the player's
// fighter, the missile, flare and target-ship managers, the life indicator and the
// heads-up display, wires them to each other through callables, and rebuilds everything
// when the game-over screen asks for a new run. Paused play shows the pause menu, and the
// options screen over it when asked.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "effects/Clouds.hpp"
#include "gameplay/GameplayStateMachine.hpp"
#include "input/PlayerInput.hpp"
#include "replay/RunRecord.hpp"
#include "scene/CameraObject.hpp"
#include "scene/Scene.hpp"
#include "settings/Settings.hpp"

class BossInstance;
class Flare;
class MainPlayState;
class OptionsMenu;
class PauseMenu;

// The ways out of a run the pause menu offers, given by the game: each looks up what it
// needs when it runs.
struct GameplayExits {
    std::function<void()> toMainMenu;  // the main menu becomes current, with its music
    std::function<void()> quit;        // the game ends after this frame
    // The options screen changed a setting: the game applies and keeps it.
    std::function<void(const Settings&)> settingsChanged;
};

class GameplayScene : public Scene {
public:
    GameplayScene(DefaultData& data, GameplayResource& resource, CameraObject* cameraObject,
                  CloudGenerator* cloudGenerator, GameplayExits exits = {});
    // Lets go of the camera, destroys the run's objects, then lets the current play state
    // leave; the base scene destroys the UI last.
    ~GameplayScene() override;

    // Builds a run; entered again with a run still standing, it resets and rebuilds.
    void OnSceneEnter(Scene* previous) override;
    // The run stays as it was left, but nothing of it goes on sounding or stays paused; the
    // view goes back to the menu's zoom.
    void OnSceneExit(Scene* next) override;
    // The scene's elements and objects, then the current play state, then any state
    // change that state asked for.
    void Update() override;
    // P (or whatever the input record calls a pause) stops play and starts it again; leaving
    // the window stops it. Only play has anything to lose: the intro and the game-over
    // screen never pause. The frame that resumes still stands still, so the first frame
    // that moves again moves by its own time only. While paused, the pause menu (and the
    // options screen opened from it) takes the frame's input here, as the scene stands still.
    void UpdatePause() override;
    // The run's display, then the pause menu and the options screen over it.
    void DrawUI() override;
    bool StandsStill() const override { return paused || resumedThisFrame; }
    bool IsPaused() const { return paused; }

    void CreatePlayerFighter();
    // A new run in place of the old one: nothing of the old run survives but the targets
    // destroyed (the difficulty) and the intro having been seen once.
    void Reset();
    // The one place points are added; the score lines show them.
    void AddScore(int points, const std::string& text);
    // Retunes the launch rhythm (min, max seconds) and the turn rate of missiles to come.
    void SetMissileDifficulty(Vector2 launchInterval, float missileTurnRate);
    // Flare manager first: retiring its flare walks the missiles, which must still exist.
    void DestroyGameObjects();

    // ---- What the run's simulation reads and sets (simulation/RunSimulation) ----
    // The scene builds runs and plays them; the simulation around it records them, replays
    // recorded ones and checks them. What happens inside an update is noted here and taken
    // by the simulation once the world's step is over.

    // A run built since the simulation last looked: the world it starts from, and how many
    // updates the scene had done when it was built.
    struct BuiltRun {
        RunStart start;
        long updatesAtBuild = 0;
    };
    std::optional<BuiltRun> TakeBuiltRun();
    // A run that ended since the simulation last looked: the game state then (its frame is
    // the simulation's to fill in), what the game-over screen showed, and whether the new
    // best score it set was saved.
    struct RunEnding {
        RunFingerprint state;
        RunResult result;
        bool newBestSaved = false;
    };
    std::optional<RunEnding> TakeRunEnding();
    // R at the game over asked to watch the run again.
    bool TakeWatchAgainRequest();
    // How many times the scene has updated: a step that changed it updated the run.
    long UpdatesDone() const { return updatesDone; }
    // The game-over state reports the end of a run: the run's state at that moment is kept
    // for the simulation.
    void OnRunEnded(const RunResult& result, bool newBestSaved);
    // The game-over screen's R: true when there is a run to watch, which the simulation then
    // plays from the next frame on.
    bool RequestWatchAgain();
    // Set by the simulation: a recorded run is there for R to watch.
    bool canWatchAgain = false;

    // A recorded run is about to be shown; its first step builds it (BuildRecordedRun). Its
    // game-over screen shows the record's result, and the player's own difficulty and intro
    // are kept aside until EndRecordedRun.
    void BeginShowingRecordedRun(const RunRecord& record);
    // The shown run built from its record's start: the world put back as the run found it,
    // and the run built from the recorded seed.
    void BuildRecordedRun(const RunStart& start);
    // The replay is over or cut short: the game-over screen of the run comes back (with a
    // note when it went its own way), and the difficulty and the intro are the player's own
    // again. The shown run's world stays on screen until the next run is built.
    void EndRecordedRun(bool diverged);
    // The final score the game-over screen counts up to: the one the run reached here; for
    // a replay cut short before its run's end, the one its record ends with, as the player
    // of that run saw it.
    int FinalScoreToShow() const;
    bool ReplayRunning() const { return replaying; }
    // What the game-over screen of the run being replayed showed.
    const RunResult& ReplayedResult() const { return replayedResult; }
    // The world on screen is a recorded run's, not the player's own: it stays so after its
    // replay ends, until the player's next run is built. Only the player's own run is felt
    // in the hands.
    bool ShowingRecordedRun() const { return showingRecordedRun; }
    bool AtGameOver() const;
    // The prompts under the pointer are lit, and a click on one asks what its key asks: the
    // frame's input is answered before the world steps and the frame is recorded.
    void AnswerPromptClicks(PlayerInput& input);
    // The player leaves the run in the middle of play (quits the game): a new best it
    // reached is kept and the run's end is noted, as its game over would. Nothing to keep
    // during the intro, at the game over or during a replay.
    void KeepRunBeingLeft();
    // MAIN MENU on the pause menu, or the main-menu key at the game over: the run is kept
    // as quitting keeps it, then the game goes to the main menu. The next START GAME
    // begins a fresh run.
    void LeaveForMainMenu();
    PauseMenu* PauseMenuShown() const { return paused ? pauseMenu.get() : nullptr; }
    bool OptionsOpen() const;
    bool TakingEveryKey() const override;
    // What the replay checks: the game state as two runs only share if they went alike.
    RunFingerprint TakeFingerprint(std::int32_t frame) const;

    GameplayResource& resource;
    std::unique_ptr<GameplayStateMachine> stateMachine;
    CameraObject* cameraObject;      // shared, owned by the game; outlives the scene
    CloudGenerator* cloudGenerator;  // shared, owned by the game; outlives the scene
    int targetsDestroyed = 0;        // capped at 6; carries over from one run to the next
    bool readyToStart = false;       // the intro has been seen; stays true for later runs

private:
    void ClearRun();
    void BuildRun();
    std::uint32_t NextRunSeed();
    void NoteRunBuilt(std::uint32_t seed);
    std::vector<ClickablePrompt> PromptsToClick() const;
    void FollowFlashesSetting();
    void CreateMissileManager();
    void CreateFlareManager();
    void CreateTargetShips();
    void CreateLifeIndicator();
    void CreateHud();
    MainPlayState* CurrentMainPlay() const;
    void Pause();
    void Resume();
    void CreatePauseMenu();
    void UpdatePauseMenu();
    void OpenOptions();
    void StopRunSounds();

    // What the entities report, wired in as callables.
    void OnFlareLaunched(Flare* flare);
    void OnFlareExpired();
    void OnTargetSpawned(BossInstance* ship);
    void OnTargetDestroyed();
    void OnPlayerHit();

    bool paused = false;
    bool resumedThisFrame = false;
    // Where the player's runs take their seeds and a restart scatters its clouds from. A
    // replay reseeds raylib's generator, which keeps its state to itself, so a replay
    // watched anywhere (behind the menu too) would otherwise decide the player's next run.
    std::minstd_rand runSeeds;
    long updatesDone = 0;
    std::optional<BuiltRun> builtRun;
    std::optional<RunEnding> runEnding;
    bool watchAgainRequested = false;
    bool replaying = false;           // a recorded run's frames are being stepped
    bool showingRecordedRun = false;  // the world is a recorded run's, replayed or over
    RunResult replayedResult;         // the game-over screen of the run being replayed
    int replayedFinalScore = 0;       // the score its record ends with
    bool cuttingReplayShort = false;  // the replay ends before its run did
    // The player's own difficulty and intro, put back when a replay of another run ends.
    int liveTargetsDestroyed = 0;
    bool liveReadyToStart = false;
    std::vector<Music> pausedStreams;  // the music and loops to pick up where they stopped
    GameplayExits exits;
    std::unique_ptr<PauseMenu> pauseMenu;
    std::unique_ptr<OptionsMenu> options;  // built the first time the pause menu opens it
};

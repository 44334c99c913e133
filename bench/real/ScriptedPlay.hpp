// The game played by a script through its own API, for the benchmarks: the peak-load run
// that stays at its busiest, and the endless programme of the memory soak (menu, credits,
// whole runs ended by the missiles and restarted as ENTER would, peak-load spells).
// Every frame is a whole frame of the real game: update, draw, present.
#pragma once

class GameplayScene;

class ScriptedPlay {
public:
    ScriptedPlay();
    ScriptedPlay(const ScriptedPlay&) = delete;
    ScriptedPlay& operator=(const ScriptedPlay&) = delete;

    // Starts the peak-load run in the gameplay scene; PeakLoadFrame keeps it there and
    // plays one whole frame.
    void EnterPeakLoad();
    void PeakLoadFrame();
    // Ends whatever is scripted and returns to the main menu.
    void Leave();

    // One frame of the soak's programme, which repeats for as long as it is called.
    void SoakFrame();
    int RunsStarted() const { return runsStarted; }
    int GameOvers() const { return gameOvers; }  // runs the missiles ended
    int PeakLoadSpells() const { return peakLoadSpells; }

private:
    enum class Leg { Menu, Credits, BackToMenu, Runs, PeakLoad };

    void StartLeg(Leg next);
    bool LegOver() const;
    void NextLeg();
    void DriveRun();
    GameplayScene* Gameplay() const;

    Leg leg = Leg::Menu;
    double legStartedAt = 0.0;  // GetTime() when the leg began
    double runStartedAt = 0.0;
    int runsInLeg = 0;
    int runsStarted = 0;
    int gameOvers = 0;
    int peakLoadSpells = 0;
};

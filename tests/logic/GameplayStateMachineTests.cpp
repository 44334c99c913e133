// The play-state machine's two timings, seen through states that write what happens to
// them into a journal: a change asked for inside the current state's Update waits for the
// end of that update (only the last request counts); one asked for from anywhere else
// happens before ChangeState returns.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeRaylib.hpp"
#include "gameplay/GameplayStateMachine.hpp"

namespace {

// Writes its label with each event to a journal shared by the fixture's states, so one list shows
// how the events of several states interleave. The callable runs between "update" and "update
// done", which shows whether something it triggers happens inside the update or after it.
class JournalState : public GameplayState {
public:
    JournalState(GameplayStateMachine* machine, std::vector<std::string>& journal,
                 std::string label, std::function<void()> onUpdate = nullptr)
        : GameplayState(machine, "JournalState"),
          journal(journal),
          label(std::move(label)),
          onUpdate(std::move(onUpdate)) {}
    // Logged apart from "exit", so a state dropped without being entered still leaves a trace.
    ~JournalState() override { journal.push_back(label + " destroyed"); }

    void OnEnter() override { journal.push_back(label + " enter"); }
    void Update() override {
        journal.push_back(label + " update");
        if (onUpdate) onUpdate();
        journal.push_back(label + " update done");
    }
    void OnExit() override { journal.push_back(label + " exit"); }

    std::vector<std::string>& journal;
    std::string label;
    std::function<void()> onUpdate;
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }

    std::unique_ptr<JournalState> Make(const std::string& label,
                                       std::function<void()> onUpdate = nullptr) {
        return std::make_unique<JournalState>(&machine, journal, label, std::move(onUpdate));
    }

    std::vector<std::string> journal;  // outlives the machine, whose states write to it
    GameplayResource resource;
    GameplayStateMachine machine{resource, nullptr};
};

using Journal = std::vector<std::string>;

TEST_F(StateMachineTest, AChangeAskedForDuringUpdateWaitsAndOnlyTheLastRequestIsEntered) {
    // No update is running yet, so intro is entered at once; the two inner states are made only
    // when its Update runs the callable.
    machine.ChangeState(Make("intro", [this] {
        machine.ChangeState(Make("first request"));
        machine.ChangeState(Make("second request"));
    }));
    // Drops "intro enter", leaving just what the update causes.
    journal.clear();
    machine.UpdateCurrentState();
    // The second request replaces the first while intro is still updating, so "first request
    // destroyed" lands before "intro update done". Intro then exits and is destroyed before the
    // second request enters.
    EXPECT_EQ(journal, (Journal{"intro update", "first request destroyed", "intro update done",
                                "intro exit", "intro destroyed", "second request enter"}));
    EXPECT_EQ(static_cast<JournalState*>(machine.currentState.get())->label, "second request");
    EXPECT_EQ(machine.pendingState, nullptr);
    EXPECT_FALSE(machine.isUpdating);
}

TEST_F(StateMachineTest, AChangeAskedForOutsideAnUpdateHappensBeforeTheCallReturns) {
    machine.ChangeState(Make("play"));
    EXPECT_EQ(journal, (Journal{"play enter"}));
    machine.ChangeState(Make("game over"));
    EXPECT_EQ(journal, (Journal{"play enter", "play exit", "play destroyed", "game over enter"}));
    // A null state is a valid request: the current one leaves and nothing takes its place.
    machine.ChangeState(nullptr);
    EXPECT_EQ(machine.currentState, nullptr);
    EXPECT_EQ(journal.back(), "game over destroyed");
}

TEST_F(StateMachineTest, ShutdownLetsTheCurrentStateLeaveAndDropsAPendingOneUnentered) {
    machine.ChangeState(Make("game over"));
    // Raising the flag by hand makes the next ChangeState wait as it would inside an update, so a
    // pending state is left over for Shutdown to find.
    machine.isUpdating = true;
    machine.ChangeState(Make("next intro"));
    machine.isUpdating = false;
    journal.clear();
    machine.Shutdown();
    // The pending state logs neither enter nor exit, just its destruction, after the current state
    // has gone.
    EXPECT_EQ(journal, (Journal{"game over exit", "game over destroyed", "next intro destroyed"}));
    EXPECT_EQ(machine.currentState, nullptr);
    EXPECT_EQ(machine.pendingState, nullptr);
}

}  // namespace

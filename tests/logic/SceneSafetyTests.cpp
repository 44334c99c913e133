// Objects that delete each other: removal leaves the scene's maps consistent for the
// destructors that run, misuse of the maps is loud in the checked build, and a button
// whose action tears down its own scene's UI never touches itself afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "scene/Scene.hpp"
#include "ui/Button.hpp"

namespace {

// On destruction, records which names its scene still holds.
struct Witness : GameObject {
    // The scene and the list are held by reference, so both must outlive the witness; the
    // fixture's list does, since the test's scene dies first.
    Witness(Scene& scene, std::string name, std::vector<std::string>& seen)
        : GameObject(Vector2{0, 0}, Vector2{1, 1}),
          scene(scene),
          name(std::move(name)),
          seen(seen) {}
    // The lookup runs in the middle of the scene's own removal, so it answers from the map as it
    // stands at that moment: a name still found means the object was destroyed before its entry
    // was taken out.
    ~Witness() override {
        seen.push_back(name + (scene.FindGameObject(name) ? " still listed" : " gone"));
    }
    Scene& scene;
    std::string name;
    std::vector<std::string>& seen;
};

// Adds to the map that the scene's update pass is walking at that moment, which the death test
// below expects to stop the program.
struct Adder : GameObject {
    Adder(Scene& scene, std::string key)
        : GameObject(Vector2{0, 0}, Vector2{1, 1}), scene(scene), key(std::move(key)) {}
    void Update() override {
        scene.AddGameObject(key, std::make_unique<GameObject>(Vector2{0, 0}, Vector2{1, 1}));
    }
    Scene& scene;
    std::string key;
};

struct UiAdder : GameObject {
    explicit UiAdder(Scene& scene) : GameObject(Vector2{0, 0}, Vector2{1, 1}), scene(scene) {}
    void Update() override {
        // The lookup keeps a second update from adding the same name again, since a name already
        // taken ends the program.
        if (!scene.FindUIElement("late")) scene.AddUIElement("late", std::make_unique<UIElement>());
    }
    Scene& scene;
};

class SceneSafetyTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }
    DefaultData data;
    std::vector<std::string> seen;
};

TEST_F(SceneSafetyTest, RemovedAndClearedObjectsAreOutOfTheMapBeforeTheyDie) {
    auto scene = std::make_unique<Scene>(data);
    for (const char* name : {"a", "b", "c"}) {
        scene->AddGameObject(name, std::make_unique<Witness>(*scene, name, seen));
    }
    scene->RemoveGameObject("b");
    // Removing a name nobody holds must do nothing, so the list still has just b's line.
    scene->RemoveGameObject("absent");
    EXPECT_EQ(seen, (std::vector<std::string>{"b gone"}));
    // Destroying the scene destroys a and c as well: one line from the removal and two from here
    // make three, and none may say it was still listed.
    scene.reset();
    EXPECT_EQ(seen.size(), 3u);
    for (const std::string& line : seen) EXPECT_NE(line.find("gone"), std::string::npos) << line;
}

TEST_F(SceneSafetyTest, AddingUIElementsFromInsideTheGameObjectPassIsAllowed) {
    Scene scene(data);
    scene.AddGameObject("adder", std::make_unique<UiAdder>(scene));
    scene.Update();
    EXPECT_NE(scene.FindUIElement("late"), nullptr);
}

TEST_F(SceneSafetyTest, ButtonWhoseActionRemovesItStillClicksWithItsOwnSound) {
    Scene scene(data);
    fake::state().windowOpen = true;
    const Sound click = LoadSound("resources/click.ogg");
    auto button = std::make_unique<Button>(Vector2{100, 100}, Vector2{50, 50});
    button->clickSound = click;
    // The action destroys the button while its own click handler is still on the stack, so the
    // handler must have what it needs for the sound before calling it.
    button->onClick = [&scene] { scene.ClearUIElements(); };
    Button* raw = scene.AddUIElement("button", std::move(button));
    // The raw pointer dangles once this returns, so what follows asks the scene and the fake's
    // audio log instead.
    raw->OnMouseClick(Vector2{100, 100});
    EXPECT_EQ(scene.FindUIElement("button"), nullptr);
    EXPECT_EQ(fake::AudioAssetsOf("PlaySound"), (std::vector<std::string>{"resources/click.ogg"}));
    UnloadSound(click);
}

using SceneMisuseDeathTest = SceneSafetyTest;

// In the player's build too: one added line must not become a use after free.
TEST_F(SceneMisuseDeathTest, MisusingTheMapsStopsTheGameNamingTheKeyInEveryBuild) {
    // The statement runs in a child process, so its crash leaves this test running; the text is
    // matched against what the child wrote to stderr.
    EXPECT_DEATH(
        {
            Scene scene(data);
            scene.AddGameObject("twin", std::make_unique<GameObject>(Vector2{0, 0}, Vector2{1, 1}));
            scene.AddGameObject("twin", std::make_unique<GameObject>(Vector2{0, 0}, Vector2{1, 1}));
        },
        "already taken: \"twin\"");
    // The first add is legal, because no pass is running yet; the refused one comes from the adder
    // inside Update.
    EXPECT_DEATH(
        {
            Scene scene(data);
            scene.AddGameObject("adder", std::make_unique<Adder>(scene, "spawned"));
            scene.Update();
        },
        "while a pass walks it: \"spawned\"");
}

}  // namespace

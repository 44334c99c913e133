// How a scene updates, dispatches the mouse and draws its collections, and how the game
// switches between scenes.
#include <gtest/gtest.h>
#include <raylib.h>
#include <raymath.h>  // after raylib.h, which defines the vector types it uses

#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "scene/Scene.hpp"
#include "scene/SceneRegistry.hpp"

namespace {

// Shared by the recorders below, so one list shows how calls on different objects interleave. It
// outlives each test, which is why the fixture empties it.
std::vector<std::string> journal;

struct RecordingElement : UIElement {
    RecordingElement(std::string name, int layerValue) : name(std::move(name)) {
        layer = layerValue;
    }
    void Update() override { journal.push_back("update " + name); }
    void Draw() override { journal.push_back("draw " + name); }
    void OnMouseClick(Vector2) override { journal.push_back("click " + name); }
    std::string name;
};

struct RecordingObject : GameObject {
    RecordingObject(std::string name, int layerValue)
        : GameObject(Vector2{0, 0}, Vector2{1, 1}), name(std::move(name)) {
        layer = layerValue;
    }
    void Draw() override { journal.push_back("draw " + name); }
    void Update() override { journal.push_back("update " + name); }
    std::string name;
};

// Writes its line before calling the base class, so the journal shows the order of the switch, and
// still lets the base class do its part, on which the music checks depend.
struct RecordingScene : Scene {
    RecordingScene(std::string name, DefaultData& data) : Scene(data), name(std::move(name)) {}
    void OnSceneEnter(Scene* previous) override {
        journal.push_back("enter " + name + " from " + NameOf(previous));
        Scene::OnSceneEnter(previous);
    }
    void OnSceneExit(Scene* next) override {
        journal.push_back("exit " + name + " to " + NameOf(next));
        Scene::OnSceneExit(next);
    }
    static std::string NameOf(Scene* scene) {
        // A dynamic_cast of a null pointer gives null, so the first scene, entered with no
        // previous one, is recorded as coming from nothing.
        auto* recording = dynamic_cast<RecordingScene*>(scene);
        return recording ? recording->name : "nothing";
    }
    std::string name;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        journal.clear();
    }
    // The scenes are locals of the test bodies, already destroyed by now, so the global pointer
    // must not keep pointing at one of them.
    void TearDown() override { currentScene = nullptr; }

    DefaultData data;
};

// A replay must make the same updates in the same order on any machine: the order the
// names were added in, whatever their hashes, and a removal keeps the others' order.
TEST_F(SceneTest, UpdatesAndClicksWalkTheNamesInTheOrderTheyWereAdded) {
    Scene scene(data);
    std::vector<std::string> added;
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so the forty names are all different but come out of number
        // order: 0, 17, 34, 11 and so on. Neither a sorted map nor a hashed one would give this
        // order by chance.
        const std::string name = "object" + std::to_string((i * 17) % 40);
        added.push_back(name);
        scene.AddGameObject(name, std::make_unique<RecordingObject>(name, 0));
        scene.AddUIElement(name, std::make_unique<RecordingElement>(name, 0));
    }
    // Index 7 is object39, as 7 * 17 = 119 and 119 % 40 = 39. It goes from both collections and
    // from the expected list, which closes up without reordering.
    scene.RemoveGameObject(added[7]);
    scene.RemoveUIElement(added[7]);
    added.erase(added.begin() + 7);
    // A name added after a removal goes to the end; it must not take the freed place.
    scene.AddGameObject("late", std::make_unique<RecordingObject>("late", 0));
    scene.Update();
    scene.OnMouseClick(Vector2{0, 0});
    std::vector<std::string> expected;
    // The UI elements are updated first, then the objects under the same names, so the block of
    // update lines appears twice. The late name is an object alone, so it follows the second block
    // and gets no click.
    for (const std::string& name : added) expected.push_back("update " + name);
    for (const std::string& name : added) expected.push_back("update " + name);
    expected.push_back("update late");
    for (const std::string& name : added) expected.push_back("click " + name);
    EXPECT_EQ(journal, expected);
}

// The layers are added as 5, -1, 100, so neither the order of adding nor its reverse gives the
// expected -1, 5, 100.
TEST_F(SceneTest, UiIsDrawnByAscendingLayerWhateverTheMapOrder) {
    Scene scene(data);
    scene.AddUIElement("front", std::make_unique<RecordingElement>("front", 5));
    scene.AddUIElement("back", std::make_unique<RecordingElement>("back", -1));
    scene.AddUIElement("flash", std::make_unique<RecordingElement>("flash", 100));
    scene.DrawUI();
    EXPECT_EQ(journal, (std::vector<std::string>{"draw back", "draw front", "draw flash"}));
}

TEST_F(SceneTest, EqualLayersKeepTheMapOrderAndNullEntriesAreSkipped) {
    Scene scene(data);
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        scene.AddGameObject(name, std::make_unique<RecordingObject>(name, 0));
    }
    // Written straight into the map to get an entry with no object behind it; drawing must step
    // over it without touching the pointer.
    scene.gameObjects["empty"] = nullptr;
    std::vector<std::string> expected;
    // The expected order is read from the map itself, so the test asks just that equal layers
    // leave that order alone, as a stable sort does.
    for (const auto& [name, object] : scene.gameObjects) {
        if (object) expected.push_back("draw " + name);
    }
    scene.DrawWorld();
    ASSERT_EQ(fake::DrawsOf("ClearBackground").size(), 1u);
    EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, ALayerChangeTakesEffectAtTheNextDraw) {
    Scene scene(data);
    scene.AddUIElement("a", std::make_unique<RecordingElement>("a", 0));
    auto* b = scene.AddUIElement("b", std::make_unique<RecordingElement>("b", 1));
    scene.DrawUI();
    // Moves b from above a to below it, -5 against 0, with no call to tell the scene; an order
    // remembered from the first draw would fail here.
    b->layer = -5;
    // Drops the two lines of the first draw, which would otherwise stand before the ones compared.
    journal.clear();
    scene.DrawUI();
    EXPECT_EQ(journal, (std::vector<std::string>{"draw b", "draw a"}));
}

TEST_F(SceneTest, EveryElementReceivesTheClickEvenWhenHidden) {
    Scene scene(data);
    scene.AddUIElement("shown", std::make_unique<RecordingElement>("shown", 0));
    auto* hidden = scene.AddUIElement("hidden", std::make_unique<RecordingElement>("hidden", 0));
    // The scene does not filter clicks by visibility, so an element that should ignore them while
    // hidden has to check for itself.
    hidden->visible = false;
    scene.OnMouseClick(Vector2{1, 1});
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "click hidden"), journal.end());
}

TEST_F(SceneTest, LookupsOfAbsentNamesCreateNoEntries) {
    Scene scene(data);
    scene.AddUIElement("label", std::make_unique<RecordingElement>("label", 0));
    // A lookup written with the map's square brackets would insert an empty entry for the missing
    // name; the two size checks at the end would catch that.
    EXPECT_EQ(scene.FindGameObject("playerFighter"), nullptr);
    EXPECT_EQ(scene.FindUIElement("ScoreText"), nullptr);
    EXPECT_EQ(scene.FindUIElement<RecordingElement>("label")->name, "label");
    EXPECT_TRUE(scene.gameObjects.empty());
    EXPECT_EQ(scene.uiElements.size(), 1u);
}

TEST_F(SceneTest, SwitchingLeavesTheOldSceneAndStopsItsMusicBeforeEnteringTheNew) {
    Music menuTune = LoadMusicStream("resources/wave.ogg");
    Music battleTune = LoadMusicStream("resources/music.ogg");
    RecordingScene menu("menu", data), battle("battle", data);
    menu.music = menuTune;
    battle.music = battleTune;
    // Nothing is left on the first switch, so it adds one journal line and one audio call; the
    // second switch adds two of each.
    ChangeScene(&menu);
    ChangeScene(&battle);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter menu from nothing", "exit menu to battle",
                                                 "enter battle from menu"}));
    std::vector<std::string> audio;
    // The fake's audio log keeps function and asset in call order, so this shows the old tune
    // stopped before the new one starts, which the journal alone cannot.
    for (const auto& call : fake::state().audio) audio.push_back(call.function + " " + call.asset);
    EXPECT_EQ(audio, (std::vector<std::string>{"PlayMusicStream resources/wave.ogg",
                                               "StopMusicStream resources/wave.ogg",
                                               "PlayMusicStream resources/music.ogg"}));
    EXPECT_EQ(currentScene, &battle);
}

TEST_F(SceneTest, ASceneWithoutMusicSkipsEveryMusicCall) {
    RecordingScene silent("silent", data), other("other", data);
    ChangeScene(&silent);
    // The update between the switches covers the per-frame music refresh as well as the start and
    // the stop.
    silent.Update();
    ChangeScene(&other);
    EXPECT_TRUE(fake::state().audio.empty());
}

TEST_F(SceneTest, UpdateRefreshesMusicThenElementsThenObjects) {
    struct Step : UIElement {
        void Update() override { journal.push_back("element"); }
    };
    struct Thing : GameObject {
        Thing() : GameObject(Vector2{0, 0}, Vector2{1, 1}) {}
        void Update() override { journal.push_back("object"); }
    };
    Scene scene(data);
    scene.music = LoadMusicStream("resources/music.ogg");
    // The object is added before the element, so the element running first comes from the order of
    // the passes and not from the order of adding.
    scene.AddGameObject("thing", std::make_unique<Thing>());
    scene.AddUIElement("step", std::make_unique<Step>());
    scene.Update();
    EXPECT_EQ(fake::AudioAssetsOf("UpdateMusicStream"),
              std::vector<std::string>{"resources/music.ogg"});
    EXPECT_EQ(journal, (std::vector<std::string>{"element", "object"}));
}

TEST(VectorHelpers, BehaveAsTheMovementCodeExpects) {
    EXPECT_TRUE(FloatEquals(0.0f, 0.0000005f));
    // The tolerance is a millionth of the larger value, and never less than a millionth: at 1000
    // it is about 0.001, so a difference of 1 fails and 0.0005 passes.
    EXPECT_FALSE(FloatEquals(1000.0f, 1001.0f));
    EXPECT_TRUE(FloatEquals(1000.0f, 1000.0005f));  // the tolerance grows with the values
    // A vector of no length has no direction; the helper must give back zero instead of dividing
    // by zero, which would spread NaN through positions.
    Vector2 zero = Vector2Normalize(Vector2{0, 0});
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    // Screen y grows downward, so up is -1. With cosine 0 and sine 1, x becomes 0 * 0 - (-1) * 1 =
    // 1 and y becomes 0 * 1 + (-1) * 0 = 0. The float cosine of 90 degrees is not exactly 0, hence
    // the small tolerance.
    Vector2 turned = Vector2Rotate(Vector2{0, -1}, 90.0f * DEG2RAD);  // up, turned clockwise
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Vector2Distance(Vector2{0, 0}, Vector2{3, 4}), 5.0f);
}

}  // namespace

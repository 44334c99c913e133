// A run's whole world with no window, no sound and no assets: a camera, the clouds and a
// play scene of their own, and the simulation that steps them. The verifier replays files
// in it, and the standard start of a ranked run is taken from a fresh one.
#pragma once

#include <cstdint>
#include <memory>

#include "assets/Assets.hpp"
#include "effects/Clouds.hpp"
#include "gameplay/GameplayScene.hpp"
#include "scene/CameraObject.hpp"
#include "simulation/RunSimulation.hpp"

class HeadlessRun {
public:
    // The world as a fresh game has it before its first run, its clouds scattered from
    // `seed`: a world built twice from one seed is the same world.
    explicit HeadlessRun(std::uint32_t seed);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    RunSimulation& Simulation() { return *simulation; }
    GameplayScene& Scene() { return *scene; }
    const CloudGenerator& Clouds() const { return *clouds; }
    const CameraObject& Camera() const { return *camera; }

private:
    // Empty: every picture, sound and font of the run is a handle to nothing, which the
    // world's step never needs.
    DefaultData noDefaultData{};
    GameplayResource noResources{};
    Texture2D noCloudPictures[3]{};
    std::unique_ptr<CameraObject> camera;
    std::unique_ptr<CloudGenerator> clouds;
    std::unique_ptr<GameplayScene> scene;
    std::unique_ptr<RunSimulation> simulation;
};

// The world a ranked run starts from: a fresh game's camera and clouds for `seed`, no
// target ship destroyed yet. A run recorded from anything else did not start as ranked runs
// do; the intro may have been seen or not.
RunStart StandardRunStart(std::uint32_t seed);
// Whether `start` is StandardRunStart(start.seed) in everything that moves the run.
bool IsStandardStart(const RunStart& start);

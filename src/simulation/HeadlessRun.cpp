/*
 * Builds a complete play world without a window and checks run starts against a fresh one. The
 * constructor makes camera, clouds, scene and simulation in that order, since each is handed some
 * of those before it. StandardRunStart captures such a world, and IsStandardStart compares with
 * one built from the start's own seed.
 */
#include "simulation/HeadlessRun.hpp"

#include <raylib.h>

#include "gameplay/RunStartCapture.hpp"

HeadlessRun::HeadlessRun(std::uint32_t seed) {
    // Must come before the clouds, which are scattered from it. raylib has one shared generator,
    // so building a headless run, even through IsStandardStart, restarts the sequence for whoever
    // draws next.
    SetRandomSeed(seed);
    camera = std::make_unique<CameraObject>();
    clouds = std::make_unique<CloudGenerator>(noCloudPictures, &camera->transform.translation);
    scene = std::make_unique<GameplayScene>(noDefaultData, noResources, camera.get(), clouds.get());
    GameplayScene* played = scene.get();
    // The callback returns this same scene, so PlayingTheRun holds throughout.
    simulation = std::make_unique<RunSimulation>(
        *scene, World{clouds.get(), camera.get(), [played] { return played; }});
    // Nothing a headless run plays is anyone's last or best run.
    simulation->keepsRunsOnDisk = false;
}

// The simulation lets go of the scene first; the scene lets go of the camera before its
// fighter goes.
HeadlessRun::~HeadlessRun() {
    simulation.reset();
    scene.reset();
}

RunStart StandardRunStart(std::uint32_t seed) {
    const HeadlessRun fresh(seed);
    RunStart start = CaptureRunStart(&fresh.Clouds(), &fresh.Camera());
    start.seed = seed;
    return start;
}

namespace {

bool SameCamera(const RecordedCamera& a, const RecordedCamera& b) {
    return a.x == b.x && a.y == b.y && a.targetX == b.targetX && a.targetY == b.targetY &&
           a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.rotation == b.rotation &&
           a.zoom == b.zoom && a.targetZoom == b.targetZoom && a.shakeAmount == b.shakeAmount &&
           a.screenOffsetX == b.screenOffsetX && a.screenOffsetY == b.screenOffsetY;
}

bool SameCloud(const RecordedCloud& a, const RecordedCloud& b) {
    return a.x == b.x && a.y == b.y && a.size == b.size && a.picture == b.picture;
}

}  // namespace

bool IsStandardStart(const RunStart& start) {
    const RunStart standard = StandardRunStart(start.seed);
    // Floats are compared exactly: the same seed must rebuild the very same values.
    if (start.targetsDestroyed != 0 || !SameCamera(start.camera, standard.camera)) return false;
    if (start.clouds.size() != standard.clouds.size()) return false;
    for (std::size_t i = 0; i < start.clouds.size(); ++i) {
        if (!SameCloud(start.clouds[i], standard.clouds[i])) return false;
    }
    return true;
}

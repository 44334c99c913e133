// Homing missiles and the manager that warns of them, launches, steers and judges them:
// each missile either reaches the fighter, runs out of fuel or is left behind.
#pragma once

#include <raylib.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "assets/Assets.hpp"
#include "assets/Palette.hpp"
#include "effects/Particles.hpp"
#include "scene/CameraObject.hpp"
#include "scene/GameObject.hpp"

class Fighter;

// Steers at its target with a limited turn rate and trails orange smoke. Far from its
// target it draws a triangle near the target pointing at itself.
class Missile : public GameObject {
public:
    Missile(Vector2 position, Vector2 direction, GameObject* target, Texture2D texture,
            float turnRate);

    void Update() override;
    void Draw() override;

    // What the missile steers at: the fighter, a flare or nothing. Not owned: the flare
    // manager's callables switch it to a flare and clear it before that flare is deleted.
    GameObject* target;
    Texture2D texture;
    float speed = 48.0f;  // world units per 1/60 s
    Vector2 direction;    // unit length
    float angle = 0.0f;   // drawing rotation in degrees
    float turnRate;       // greatest heading change in degrees per 1/60 s
    Vector2 drawSize{64.0f, 64.0f};
    float lifetime = 8.0f;  // seconds of fuel
    float age = 0.0f;       // seconds flown
    float hitRadius = 40.0f;
    float trailMinDistance = 1.0f;
    float trailThickness = 4.0f;
    float trailMaxPoints = 20.0f;  // compared with the point count as a float
    Color trailColor = palette::kOrange;
    Color markerColor = palette::kCream;
    std::vector<Vector2> trail;  // oldest first

    // Where the last update's flight began. A long step is judged at points a sixtieth of a
    // second apart, so a long frame cannot carry the missile through the fighter.
    Vector2 stepStart;

private:
    void Steer(Vector2 targetPosition, float k);
    void ExtendTrail();
    void DrawTrail() const;
    void DrawMarker() const;
};

// Launches a missile every few seconds while spawning is enabled, from far away and
// never from in front of the fighter, with a warning two seconds ahead and a proximity
// beep that quickens as the nearest missile closes in.
class MissileManager : public GameObject {
public:
    using ScoreCallable = std::function<void(int points, const std::string& text)>;

    MissileManager(GameObject* player, const GameplayResource& resources,
                   CameraObject* cameraObject, ScoreCallable onScore);

    void Update() override;
    // Every missile, oldest first, then every burst.
    void Draw() override;

    void SpawnMissile(Vector2 position, Vector2 direction);
    void SpawnBurst(Vector2 position);
    // Picks a launch point away from the fighter's nose and launches from it.
    void LaunchMissile();

    // The scene's fighter. Not owned: the scene deletes it together with the managers and
    // nothing here reads it while being deleted. With none, Update does nothing.
    GameObject* player;
    const GameplayResource* resources;  // the asset registry's record; lives until shutdown
    Texture2D missileTexture;
    CameraObject* cameraObject;  // the shared camera, outlives every scene; may be null
    ScoreCallable onScore;       // told of each dodged missile; may be empty
    // Told, with its distance from the fighter in world units, of each missile that bursts
    // in sight when its fuel runs out; may be empty.
    std::function<void(float distance)> onFuelOutBurst;
    bool spawningEnabled = false;
    float spawnDistance = 4000.0f;
    Vector2 spawnInterval{3.0f, 7.0f};  // (min, max) seconds between launches
    int maxMissiles = 5;
    std::list<std::unique_ptr<Missile>> missiles;           // oldest first
    std::list<std::unique_ptr<Particle_PulseOnce>> bursts;  // explosions still running
    float spawnTimer;                                       // seconds until the next launch
    // Where the fighter was at the last update: the hit test follows the fighter's step as
    // well as each missile's, so a long frame cannot catch a missile that passed wide.
    Vector2 playerStepStart;
    float missileTurnRate = 2.0f;  // given to missiles launched from now on
    float dodgeDistance = 9000.0f;
    // The warning for the coming launch has sounded. Whoever restarts `spawnTimer` from
    // outside (the scene's difficulty retune) clears it too, so the restarted countdown
    // is announced again two seconds before its launch.
    bool alertPlayed = false;
    float beepTimer = 0.0f;  // seconds until the next proximity beep
    float beepIntervalMin = 0.2f;
    float beepIntervalMax = 0.8f;
    float alertLead = 2.0f;  // the warning sounds when spawnTimer falls to this

private:
    void TickLaunchWarning();
    void TickProximityBeep();
    void TryLaunch();
    void UpdateMissiles();
    void UpdateBursts();
    // Judges one missile after its move; true when it has ended and must be removed.
    bool JudgeMissile(Missile& missile);
    // The fighter this missile reached during its last step, if any.
    Fighter* FighterInReach(const Missile& missile) const;
    void HitFighter(Fighter& fighter, const Missile& missile);
    void Dodge(const Missile& missile, bool withBurst);
    Vector2 PlayerPosition() const;
    // Where a sound made at this point is heard: toward its side of the screen's centre.
    float PanToward(Vector2 at) const;
    // The next of a sound's voices, panned toward the point, so that each missile keeps its
    // own side while an earlier one still sounds.
    void PlayFrom(const Sound (&voices)[kMissileVoices], int& nextVoice, Vector2 at);

    int nextLaunchVoice = 0;
    int nextBoomVoice = 0;
};

// A run held at its busiest, for measuring what a frame costs: five homing missiles in
// flight with their trails and markers, a damaged target ship trailing smoke, thirty
// bullets in the air, a burning flare, the hurt fighter smoking and the score moving.
// It steers the game only through the game's own objects, so it runs on either raylib.
#pragma once

#include <string>

namespace PeakLoad {

inline constexpr int kMissiles = 5;
inline constexpr int kBullets = 30;

// What is on the field right now.
struct Counts {
    bool inPlay = false;       // the gameplay scene is current and in main play
    int missiles = 0;          // in flight
    int missilesChasing = 0;   // with a target: they draw a marker while far from it
    int bullets = 0;           // in flight
    int flares = 0;            // burning
    bool targetShip = false;   // engaged
    int shipHitPoints = 0;     // of the engaged ship
    int shipMaxHitPoints = 0;  // of the engaged ship
    bool shipSmoking = false;
    bool fighterSmoking = false;
    int emitters = 0;   // particle emitters with particles alive
    int particles = 0;  // alive in all of them
    int lives = 0;
    int score = 0;
};

// After InitGame: enters the gameplay scene, starts play without waiting for a key, hurts
// the fighter twice and brings in a target ship, then puts everything on the field.
void Enter();
// Once per frame, before UpdateFrame: tops the load back up. Missiles are launched back to
// five, the gun keeps thirty bullets in the air, a flare is lit when the last burns out, the
// ship is kept at half health and out of the gun's reach (a new one comes should the
// bullets destroy it), the fighter stays invulnerable and flies a wide circle so the fight
// stays in one place. From the second frame on (the ship starts smoking in its own first
// update) the load is at peak after every Hold.
void Hold();

Counts Describe();
// Whether the counts show everything Hold keeps on the field.
bool AtPeak(const Counts& counts);
// The counts on one line of name=value pairs.
std::string Summary(const Counts& counts);

}  // namespace PeakLoad

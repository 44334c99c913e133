// The record of one run: lives, score and time survived. The gameplay scene makes a new
// one for every run; the play states and the life indicator only point at it.
#pragma once

struct GameplaySession {
    int maxLives = 3;
    int score = 0;  // only ever increased, by the scene's AddScore
    int lives = 3;
    float survivalTime = 0.0f;  // seconds of main play, for the survival bonus
};

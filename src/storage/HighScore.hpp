// The best score, the one thing the game keeps after it ends: "resources/score.vlk" beside
// the executable, or the player's data folder for an installed game (GameFolders.hpp),
// exactly four bytes holding a signed 32-bit little-endian integer. A file of any other length
// counts as absent, an empty one too. A new best is saved whole or not at all (SavedFile.hpp),
// so a failed or interrupted save never costs the best score already kept.
#pragma once

#include <cstddef>

#include "storage/GameFolders.hpp"

// Where the best score is kept, chosen once at start-up; until then resources/score.vlk.
void SetBestScoreLocation(const ScoreLocation& location);
const ScoreLocation& GetBestScoreLocation();

struct BestScoreRead {
    int value = 0;  // 0 when the file is absent, of the wrong length or unreadable
    // False when the file exists but could not be read: it may hold a best score we cannot
    // see, so it must not be replaced.
    bool readable = true;
};

// The best score a kept file's bytes hold: exactly four bytes, little-endian; bytes of any
// other length hold none (0). Never reads outside bytes[0, size).
int DecodeBestScore(const unsigned char* bytes, std::size_t size);

// Reads the kept best score.
BestScoreRead ReadBestScore();

// Writes `score` as the new best, four bytes saved whole over the kept file (making its
// folder first). On failure logs a warning, leaves the kept file as it was and returns false.
bool SaveBestScore(int score);

struct BestScoreUpdate {
    int best = 0;                 // what the best-score line shows
    bool isNewHighScore = false;  // the run beat the kept best (or 0 when none could be read)
    bool saved = false;           // the new best is on disk
};

// The game-over comparison: reads the kept best, and when `score` beats it (a signed
// comparison, so 0 never beats an absent file) saves it. A file that exists but cannot be
// read counts as 0 for the screen but is never overwritten. With no usable place for the
// file (no home), a new best is shown but not saved, and the log says why.
BestScoreUpdate UpdateBestScore(int score);

// Where the player's own files go on this system when the game is installed: the
// environment variable that names each folder, and where it defaults to under the player's
// home. The desktop follows the XDG base folders; Windows keeps both in %APPDATA%.
#pragma once

// One of the player's base folders, and the file the game keeps in it.
struct PlayerFolder {
    const char* variable;   // XDG_DATA_HOME
    const char* underHome;  // its default under the home folder: .local/share
    const char* name;       // for the log: "data"
    const char* fileName;   // score.vlk
};

// The variable naming the player's home folder: HOME, or USERPROFILE on Windows.
extern const char* const kHomeVariable;
// Where the best score and the last run are kept.
extern const PlayerFolder kDataFolder;
// Where the settings are kept.
extern const PlayerFolder kConfigFolder;

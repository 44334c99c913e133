#include "storage/PlayerFolders.hpp"

#if defined(_WIN32)
// Windows players expect a game's files in its folder under AppData\Roaming, which follows
// them from machine to machine; Windows has no separate place for settings.
const char* const kHomeVariable = "USERPROFILE";
const PlayerFolder kDataFolder{"APPDATA", "AppData/Roaming", "data", "score.vlk"};
const PlayerFolder kConfigFolder{"APPDATA", "AppData/Roaming", "config", "settings.ini"};
#else
const char* const kHomeVariable = "HOME";
const PlayerFolder kDataFolder{"XDG_DATA_HOME", ".local/share", "data", "score.vlk"};
const PlayerFolder kConfigFolder{"XDG_CONFIG_HOME", ".config", "config", "settings.ini"};
#endif

// Where the game's files are: the folder holding resources/ that the game runs in, and
// where the best score and the settings are kept. Beside the executable (a build tree or a
// portable copy) both live in resources/ as always; an installed game keeps the best score
// in the player's data folder ($XDG_DATA_HOME/velkora, else ~/.local/share/velkora), the
// settings in the player's config folder ($XDG_CONFIG_HOME/velkora, else
// ~/.config/velkora), and never writes into its own installed files. A per-user install
// (prefix ~/.local) has its data folder under the prefix, beside those files, and keeps its
// best score there as usual. On Windows an installed game keeps both in %APPDATA%\velkora
// (PlayerFolders.cpp).
#pragma once

#include <optional>
#include <string>

// Where one kept file lives.
struct KeptFileLocation {
    std::string path;    // the kept file
    std::string folder;  // made (with its parents) before a save; empty: nothing to make
    // Why the file cannot be kept anywhere (no usable home); empty when it can.
    std::string problem;

    bool Usable() const { return problem.empty(); }
};
using ScoreLocation = KeptFileLocation;

// What start-up finds out about the machine; ChooseGameFolders decides from it alone.
struct StartupFacts {
    std::string executableFolder;            // absolute, as raylib gives it
    bool resourcesBesideExecutable = false;  // <executableFolder>/resources is a folder
    std::string installedGameFolder;         // where an install keeps resources/
    bool installedResourcesFound = false;    // <installedGameFolder>/resources is a folder
    // The installation's own files, never written to: the executable, and the folder of
    // the game's private copy of raylib (installedGameFolder is the third).
    std::string executablePath;
    std::string privateLibraryFolder;
    // The variables naming the data and config folders (PlayerFolders.hpp); none: unset.
    std::optional<std::string> dataHome;
    std::optional<std::string> configHome;
    std::optional<std::string> home;
};

struct GameFolders {
    std::string gameFolder;  // the working directory: every asset path starts in it
    bool installed = false;
    ScoreLocation score;
    KeptFileLocation settings;  // settings.ini
};

// resources/score.vlk beside the executable: the build tree's and a portable copy's.
ScoreLocation BesideExecutableScoreLocation();
// resources/settings.ini beside the executable, likewise.
KeptFileLocation BesideExecutableSettingsLocation();

// The folders for these facts. Pure: it reads no environment and touches no file.
GameFolders ChooseGameFolders(const StartupFacts& facts);

// The browser's: resources/ at the root of the page's file system, where the download put
// it, and the kept files in the folder the page backs with the browser's storage.
GameFolders BrowserGameFolders(const std::string& savesFolder);

// The facts of this process: the executable's folder, the environment and which resources
// folders exist.
StartupFacts GatherStartupFacts(const std::string& executableFolder);

// Makes the kept file's folder and any missing parents, each readable by its owner only.
// Returns an empty string on success, else what went wrong, for the log.
std::string MakeKeptFileFolder(const KeptFileLocation& location);

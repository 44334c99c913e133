/*
 * Decides where the game finds its resources and where it keeps the score and settings.
 * GatherStartupFacts asks the disk and the environment, ChooseGameFolders picks between the layout
 * beside the executable and the installed one from those facts, and MakeKeptFileFolder later makes
 * the folder a chosen location names. An installed location that cannot be used is still returned,
 * with the reason in its problem text, so callers have to look at that before saving.
 */
#include "storage/GameFolders.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "storage/DiskCalls.hpp"
#include "storage/PlayerFolders.hpp"
#include "storage/SavedFile.hpp"
#include "storage/Utf8Path.hpp"

namespace fs = std::filesystem;

// The build gives the installed layout as paths relative to the executable's folder, so
// an installation can be moved as a whole.
#ifndef VELKORA_GAME_FOLDER_FROM_EXECUTABLE
#error "VELKORA_GAME_FOLDER_FROM_EXECUTABLE must be set by the build"
#endif
#ifndef VELKORA_PRIVATELIB_FROM_EXECUTABLE
#error "VELKORA_PRIVATELIB_FROM_EXECUTABLE must be set by the build"
#endif
#ifndef VELKORA_EXECUTABLE_NAME
#error "VELKORA_EXECUTABLE_NAME must be set by the build"
#endif

namespace {

// Relative paths, so they are resolved against the folder that is current when the file is opened.
constexpr const char* kBesideExecutableScorePath = "resources/score.vlk";
constexpr const char* kBesideExecutableSettingsPath = "resources/settings.ini";
constexpr const char* kGameFolderName = "velkora";

bool IsAbsoluteFolder(const std::optional<std::string>& value) {
    return value && PathFromUtf8(*value).is_absolute();
}

// The size test keeps the root: "/games//" becomes "/games", but "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Works on the text alone, so the path need not exist and links are not followed:
// "/opt/velkora/bin/../share/" becomes "/opt/velkora/share".
std::string Normal(const std::string& path) {
    return WithoutTrailingSlash(Utf8FromPath(PathFromUtf8(path).lexically_normal()));
}

// Compares text, so both paths must have been through Normal. The separator is part of the prefix,
// which keeps "/opt/game2" from counting as inside "/opt/game".
bool IsInside(const std::string& path, const std::string& folder) {
    // An empty folder would otherwise reduce the prefix to a bare separator and seem to hold every
    // absolute path.
    if (folder.empty() || folder == "/") return false;
    return path == folder ||
           path.rfind(folder + static_cast<char>(fs::path::preferred_separator), 0) == 0;
}

// Called once PlayerHome has found nothing, so HOME is unset, empty or relative here; the three
// are told apart to give the player an exact reason.
std::string NoHomeProblem(const StartupFacts& facts, const PlayerFolder& kind) {
    const std::string unusable = std::string(" and ") + kind.variable + " names no absolute folder";
    const std::string home = kHomeVariable;
    if (!facts.home) return home + " is not set" + unusable;
    if (facts.home->empty()) return home + " is empty" + unusable;
    return home + " (" + *facts.home + ") is not an absolute path" + unusable;
}

// $XDG_..._HOME when it is an absolute path; unset, empty or relative, its default in HOME.
std::optional<std::string> PlayerHome(const StartupFacts& facts, const PlayerFolder& kind,
                                      const std::optional<std::string>& variable) {
    if (IsAbsoluteFolder(variable)) return *variable;
    if (IsAbsoluteFolder(facts.home))
        return WithoutTrailingSlash(*facts.home) + "/" + kind.underHome;
    return std::nullopt;
}

// The installed game's own files, which no save may touch. The rest of the prefix is the
// player's: a per-user install into ~/.local has the data folder ~/.local/share/velkora.
std::vector<std::string> InstalledFiles(const StartupFacts& facts) {
    std::vector<std::string> files;
    for (const std::string& path :
         {facts.installedGameFolder, facts.privateLibraryFolder, facts.executablePath}) {
        if (!path.empty()) files.push_back(Normal(path));
    }
    return files;
}

// Why the player's folder may not be used, or nothing.
std::string PlayerFolderProblem(const KeptFileLocation& location, const StartupFacts& facts,
                                const PlayerFolder& kind) {
    // The length tested is that of the temporary file's pattern, not of the kept file's own path.
    // On Windows the limit is MAX_PATH - 1, or 259: a pattern of 259 bytes passes and one of 260
    // is refused.
    const std::size_t longest = TemporaryFilePattern(location.path).size();
    if (longest > LongestPathBytes()) {
        return std::string("the ") + kind.name +
               " folder's path is longer than the system allows (" + std::to_string(longest) +
               " bytes)";
    }
    for (const std::string& installed : InstalledFiles(facts)) {
        // Tested in one direction only: a player's folder within an installed one is refused,
        // while one that merely contains installed files is accepted.
        if (IsInside(location.folder, installed)) {
            return location.folder + " is inside the game's installed files (" + installed +
                   "), which the game never writes to";
        }
    }
    return "";
}

KeptFileLocation InstalledLocation(const StartupFacts& facts, const PlayerFolder& kind,
                                   const std::optional<std::string>& variable) {
    const std::optional<std::string> home = PlayerHome(facts, kind, variable);
    KeptFileLocation location;
    // Without a home there is nothing to build a path from, so folder and path stay empty and only
    // the problem is set.
    if (!home) {
        location.problem = NoHomeProblem(facts, kind);
        return location;
    }
    // With HOME as "/home/player/" and a default of ".local/share", this gives
    // "/home/player/.local/share/velkora". Normal also cleans up a variable's value, which
    // PlayerHome returns unchanged.
    location.folder = Normal(*home + "/" + kGameFolderName);
    location.path = location.folder + "/" + kind.fileName;
    location.problem = PlayerFolderProblem(location, facts, kind);
    return location;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    // This overload reports failure through the error code instead of throwing, so a missing or
    // unreadable path simply counts as no folder. A link to a folder counts as one.
    return fs::is_directory(PathFromUtf8(path), error);
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    // Unset stays distinct from empty, which NoHomeProblem needs for its wording.
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// One folder, readable by its owner only; one that is already there is fine.
std::string MakeOneFolder(const std::string& path) {
    const int error = MakeOwnerOnlyFolder(path);
    if (error == 0) return "";
    // The folder can appear between the caller's check and this attempt, for instance made by
    // another process; that is success, not an error.
    if (error == EEXIST && IsFolder(path)) return "";
    if (error == EEXIST) return path + " exists and is not a folder";
    return "cannot make the folder " + path + ": " + std::strerror(error);
}

}  // namespace

ScoreLocation BesideExecutableScoreLocation() {
    // The folder is left empty, which tells MakeKeptFileFolder that there is nothing to make.
    ScoreLocation location;
    location.path = kBesideExecutableScorePath;
    return location;
}

KeptFileLocation BesideExecutableSettingsLocation() {
    KeptFileLocation location;
    location.path = kBesideExecutableSettingsPath;
    return location;
}

GameFolders ChooseGameFolders(const StartupFacts& facts) {
    // Resources beside the executable win even when an installed set exists too; the installed
    // layout needs the first to be absent and the second present.
    if (!facts.resourcesBesideExecutable && facts.installedResourcesFound) {
        return GameFolders{facts.installedGameFolder, true,
                           InstalledLocation(facts, kDataFolder, facts.dataHome),
                           InstalledLocation(facts, kConfigFolder, facts.configHome)};
    }
    // Beside the executable, and also when no resources are found anywhere: the game then
    // runs as it always did, and each missing asset says so when it is loaded.
    return GameFolders{facts.executableFolder, false, BesideExecutableScoreLocation(),
                       BesideExecutableSettingsLocation()};
}

GameFolders BrowserGameFolders(const std::string& savesFolder) {
    GameFolders folders;
    folders.gameFolder = "/";
    // Both kept files lie directly in the saves folder, with no velkora folder below it.
    folders.score = ScoreLocation{savesFolder + "/" + kDataFolder.fileName, savesFolder, ""};
    folders.settings =
        KeptFileLocation{savesFolder + "/" + kConfigFolder.fileName, savesFolder, ""};
    return folders;
}

StartupFacts GatherStartupFacts(const std::string& executableFolder) {
    StartupFacts facts;
    facts.executableFolder = executableFolder;
    facts.resourcesBesideExecutable = IsFolder(executableFolder + "/resources");
    // Normal strips the trailing slash, so it is put back: the next line appends "resources"
    // directly to this value.
    facts.installedGameFolder =
        Normal(executableFolder + "/" + VELKORA_GAME_FOLDER_FROM_EXECUTABLE) + "/";
    facts.installedResourcesFound = IsFolder(facts.installedGameFolder + "resources");
    facts.executablePath = Normal(executableFolder + "/" + VELKORA_EXECUTABLE_NAME);
    facts.privateLibraryFolder =
        Normal(executableFolder + "/" + VELKORA_PRIVATELIB_FROM_EXECUTABLE);
    facts.dataHome = Environment(kDataFolder.variable);
    facts.configHome = Environment(kConfigFolder.variable);
    facts.home = Environment(kHomeVariable);
    return facts;
}

std::string MakeKeptFileFolder(const KeptFileLocation& location) {
    // An empty folder means a location beside the executable, or one for which no home was found.
    if (location.folder.empty()) return "";
    // The root ("/", or a drive's "C:\") is never made; Windows does not see "C:" alone as
    // a folder.
    const fs::path folder = PathFromUtf8(location.folder);
    fs::path path = folder.root_path();
    for (const fs::path& part : folder.relative_path()) {
        // Parents come before children because each call makes a single level: for
        // "/home/player/.local" the steps are "/home", "/home/player" and "/home/player/.local".
        path /= part;
        const std::string text = Utf8FromPath(path);
        // Existing levels are passed over without trying to make them, since the player may have
        // no right to create anything beside them.
        if (IsFolder(text)) continue;
        // Stops at the first failure, as the deeper levels could not be made either; levels
        // already made stay.
        if (std::string problem = MakeOneFolder(text); !problem.empty()) return problem;
    }
    return "";
}

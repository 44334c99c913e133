// Where the game runs from and keeps its best score and its settings: beside the executable
// in a build tree or a portable copy, in the player's data and config folders when
// installed, and what every bad XDG_DATA_HOME, XDG_CONFIG_HOME or HOME leads to. A best
// score that cannot be kept is shown but not saved, with the reason in the log, and nothing
// else is touched; the game's own installed files are never a place for it, while the rest
// of the install prefix may be the player's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FakeRaylib.hpp"
#include "settings/Settings.hpp"
#include "storage/GameFolders.hpp"
#include "storage/HighScore.hpp"
#include "storage/SavedFile.hpp"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Both folders end in a slash, so the executable's path can be made by appending a bare name. The
// expected messages name the same folders without that slash.
constexpr const char* kExe = "/opt/velkora/games/";
constexpr const char* kData = "/opt/velkora/share/games/velkora/";
// Linux's PATH_MAX of 4096 counts the terminating null byte, which leaves 4095 bytes for the path
// itself.
constexpr std::size_t kLongestPath = 4095;

// An unset variable is std::nullopt and a variable set to nothing is "", because the cases expect
// different reasons for the two when no home is left. configHome and resourcesBesideExecutable
// keep their defaults, so a test that needs them sets them on the returned copy.
StartupFacts Installed(std::optional<std::string> xdg, std::optional<std::string> home) {
    StartupFacts facts;
    facts.executableFolder = kExe;
    facts.installedGameFolder = kData;
    facts.installedResourcesFound = true;
    facts.executablePath = std::string(kExe) + "velkora";
    facts.privateLibraryFolder = "/opt/velkora/lib/velkora";
    facts.dataHome = std::move(xdg);
    facts.home = std::move(home);
    return facts;
}

// `cmake --install --prefix ~/.local`, the install of a player without root: the data
// folder ~/.local/share/velkora sits under the prefix, beside the game's own files.
StartupFacts PerUserInstall(std::optional<std::string> xdg) {
    // Everything here lies under /home/p/.local, including the three places the game's own files
    // occupy. This lets a case tell "under the install prefix", which is allowed, from "inside the
    // game's files", which is refused.
    StartupFacts facts;
    facts.executableFolder = "/home/p/.local/games/";
    facts.executablePath = "/home/p/.local/games/velkora";
    facts.installedGameFolder = "/home/p/.local/share/games/velkora/";
    facts.installedResourcesFound = true;
    facts.privateLibraryFolder = "/home/p/.local/lib/velkora";
    facts.dataHome = std::move(xdg);
    facts.home = "/home/p";
    return facts;
}

StartupFacts InstalledWithConfig(std::optional<std::string> xdgConfig,
                                 std::optional<std::string> home) {
    // The data home is fixed and absolute, so a case can vary the config home and HOME without
    // also changing why the score would lack a place.
    StartupFacts facts = Installed("/home/p/xdg-data", std::move(home));
    facts.configHome = std::move(xdgConfig);
    return facts;
}

// Run from a build tree, whatever the player's data and config folders say.
StartupFacts BuildTree() {
    // The data and config homes are valid on purpose: the expected paths stay under resources/,
    // which shows that these variables are ignored when the resources lie beside the executable.
    StartupFacts facts;
    facts.executableFolder = "/src/build/";
    facts.resourcesBesideExecutable = true;
    facts.dataHome = "/home/p/xdg";
    facts.configHome = "/home/p/cfg";
    facts.home = "/home/p";
    return facts;
}

// An XDG_DATA_HOME or XDG_CONFIG_HOME whose longest save path (the temporary file beside
// `file`, as "/velkora/score.vlk") has exactly `bytes` bytes.
std::string HomeForTempPathOf(const char* file, std::size_t bytes) {
    // The temporary name is longer than the final one, so it is the one that reaches the limit
    // first. If the tail had 24 bytes, a total of 4095 would need 4095 - 24 - 1 = 4070 letters,
    // the 1 being the leading slash. `bytes` must be greater than the tail's size, or the unsigned
    // subtraction wraps round to a huge count.
    const std::string tail = TemporaryFilePattern(file);
    return "/" + std::string(bytes - tail.size() - 1, 'x');
}

// A kept file goes to `path`; with `path` empty it has no usable place, and the reason
// mentions `problemMentions`.
void ExpectKeptAt(const KeptFileLocation& location, const std::string& path,
                  const std::string& problemMentions) {
    // This check is what catches a location that is unexpectedly usable or unusable. The branch
    // below follows the actual result, and a search for an empty problemMentions matches any text,
    // so it could not notice the mismatch itself.
    EXPECT_EQ(location.Usable(), !path.empty()) << location.problem;
    if (location.Usable()) {
        EXPECT_EQ(location.path, path);
    } else {
        EXPECT_NE(location.problem.find(problemMentions), std::string::npos) << location.problem;
    }
}

TEST(GameFolders, EachStartChoosesItsGameFolderAndItsScoreFile) {
    struct Case {
        const char* name;
        StartupFacts facts;
        std::string gameFolder;
        bool installed;
        std::string scorePath;  // empty: no usable place
        std::string problemMentions;
    };
    // Both sets of resources are present here, which settles the precedence: the copy beside the
    // executable has to win, and the start then counts as not installed.
    StartupFacts portableInsideAnInstall = Installed("/home/p/xdg", "/home/p");
    portableInsideAnInstall.resourcesBesideExecutable = true;
    // With neither set of resources found, the choice falls back to the executable's folder, and
    // the valid data home must not draw the score there.
    StartupFacts nothingFound = Installed("/home/p/xdg", "/home/p");
    nothingFound.installedResourcesFound = false;
    // These two differ by a single letter, so their temporary paths have 4095 and 4096 bytes and
    // pin the limit from both sides. They are only compared as text; no such folder is made.
    const std::string atLimit = HomeForTempPathOf("/velkora/score.vlk", kLongestPath);
    const std::string overLimit = HomeForTempPathOf("/velkora/score.vlk", kLongestPath + 1);

    // The refusals depend on the finished folder, not just on the variable.
    // /opt/velkora/share/games looks harmless, but adding /velkora gives exactly the game's data
    // folder. In the same way /opt/velkora/games leads to the executable's own path. Containment
    // goes by whole path components: games/velkora2 begins with the letters of games/velkora and
    // is still accepted.
    const std::vector<Case> cases = {
        {"build tree", BuildTree(), "/src/build/", false, "resources/score.vlk", ""},
        {"resources beside the executable win over an install", portableInsideAnInstall, kExe,
         false, "resources/score.vlk", ""},
        {"no resources anywhere: beside the executable, as always", nothingFound, kExe, false,
         "resources/score.vlk", ""},
        {"installed, XDG_DATA_HOME set", Installed("/home/p/xdg", "/home/p"), kData, true,
         "/home/p/xdg/velkora/score.vlk", ""},
        {"installed, XDG_DATA_HOME untidy", Installed("/home/p//xdg/./", "/home/p"), kData, true,
         "/home/p/xdg/velkora/score.vlk", ""},
        {"XDG_DATA_HOME unset", Installed(std::nullopt, "/home/p"), kData, true,
         "/home/p/.local/share/velkora/score.vlk", ""},
        {"XDG_DATA_HOME empty", Installed("", "/home/p/"), kData, true,
         "/home/p/.local/share/velkora/score.vlk", ""},
        {"XDG_DATA_HOME relative", Installed("data", "/home/p"), kData, true,
         "/home/p/.local/share/velkora/score.vlk", ""},
        {"HOME unset, XDG_DATA_HOME set", Installed("/srv/p", std::nullopt), kData, true,
         "/srv/p/velkora/score.vlk", ""},
        {"HOME unset, XDG_DATA_HOME unset", Installed(std::nullopt, std::nullopt), kData, true, "",
         "HOME is not set"},
        {"HOME unset, XDG_DATA_HOME relative", Installed("data", std::nullopt), kData, true, "",
         "HOME is not set"},
        {"HOME empty", Installed(std::nullopt, ""), kData, true, "", "HOME is empty"},
        {"HOME relative", Installed(std::nullopt, "home/p"), kData, true, "",
         "not an absolute path"},
        {"the longest path the system opens", Installed(atLimit, "/home/p"), kData, true,
         atLimit + "/velkora/score.vlk", ""},
        {"one byte longer", Installed(overLimit, "/home/p"), kData, true, "", "longer"},
        {"per-user install", PerUserInstall(std::nullopt), "/home/p/.local/share/games/velkora/",
         true, "/home/p/.local/share/velkora/score.vlk", ""},
        {"per-user install, XDG_DATA_HOME its default", PerUserInstall("/home/p/.local/share/"),
         "/home/p/.local/share/games/velkora/", true, "/home/p/.local/share/velkora/score.vlk", ""},
        {"XDG_DATA_HOME the prefix's share, beside the game's data",
         Installed("/opt/velkora/share", "/home/p"), kData, true,
         "/opt/velkora/share/velkora/score.vlk", ""},
        {"HOME under the prefix", Installed(std::nullopt, "/opt/velkora/root"), kData, true,
         "/opt/velkora/root/.local/share/velkora/score.vlk", ""},
        {"the data folder is the installed game's",
         Installed("/opt/velkora/share/games", "/home/p"), kData, true, "",
         "inside the game's installed files (/opt/velkora/share/games/velkora)"},
        {"XDG_DATA_HOME inside the installed game's folder",
         Installed("/opt/velkora/share/games/velkora/resources", "/home/p"), kData, true, "",
         "inside the game's installed files"},
        {"per-user install, XDG_DATA_HOME inside the game's data",
         PerUserInstall("/home/p/.local/share/games/velkora"),
         "/home/p/.local/share/games/velkora/", true, "",
         "inside the game's installed files (/home/p/.local/share/games/velkora)"},
        {"the data folder is the executable", Installed("/opt/velkora/games", "/home/p"), kData,
         true, "", "inside the game's installed files (/opt/velkora/games/velkora)"},
        {"XDG_DATA_HOME inside the private library folder",
         Installed("/opt/velkora/lib/velkora", "/home/p"), kData, true, "",
         "inside the game's installed files (/opt/velkora/lib/velkora)"},
        {"a sibling of the game's data is not inside it",
         Installed("/opt/velkora/share/games/velkora2", "/home/p"), kData, true,
         "/opt/velkora/share/games/velkora2/velkora/score.vlk", ""},
    };
    // The trace puts the case's name into each failure message, including those raised inside
    // ExpectKeptAt, whose own line is the same for all cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameFolders folders = ChooseGameFolders(c.facts);
        EXPECT_EQ(folders.gameFolder, c.gameFolder);
        EXPECT_EQ(folders.installed, c.installed);
        ExpectKeptAt(folders.score, c.scorePath, c.problemMentions);
    }
}

TEST(GameFolders, TheSettingsLiveBesideTheScoreOrInThePlayersConfigFolder) {
    struct Case {
        const char* name;
        StartupFacts facts;
        std::string settingsPath;  // empty: no usable place
        std::string problemMentions;
    };
    const StartupFacts perUser = PerUserInstall(std::nullopt);
    // The limit is measured with the settings file's own name, since a home fitted to score.vlk
    // would give a different total.
    const std::string overLimit = HomeForTempPathOf("/velkora/settings.ini", kLongestPath + 1);

    // The rules mirror those for the score: an absolute variable wins, an unset or relative one
    // falls back to HOME, and the game's installed files are refused. The expected reasons name
    // the config folder and its variable, so a message meant for the data folder would fail here.
    const std::vector<Case> cases = {
        {"build tree", BuildTree(), "resources/settings.ini", ""},
        {"installed, XDG_CONFIG_HOME set", InstalledWithConfig("/home/p/cfg/", "/home/p"),
         "/home/p/cfg/velkora/settings.ini", ""},
        {"XDG_CONFIG_HOME unset", InstalledWithConfig(std::nullopt, "/home/p"),
         "/home/p/.config/velkora/settings.ini", ""},
        {"XDG_CONFIG_HOME relative", InstalledWithConfig("cfg", "/home/p"),
         "/home/p/.config/velkora/settings.ini", ""},
        {"per-user install", perUser, "/home/p/.config/velkora/settings.ini", ""},
        {"HOME unset, XDG_CONFIG_HOME set", InstalledWithConfig("/srv/cfg", std::nullopt),
         "/srv/cfg/velkora/settings.ini", ""},
        {"no home at all", InstalledWithConfig(std::nullopt, std::nullopt), "",
         "HOME is not set and XDG_CONFIG_HOME names no absolute folder"},
        {"XDG_CONFIG_HOME inside the installed game's folder",
         InstalledWithConfig("/opt/velkora/share/games/velkora/resources", "/home/p"), "",
         "inside the game's installed files"},
        {"XDG_CONFIG_HOME too long", InstalledWithConfig(overLimit, "/home/p"), "",
         "the config folder's path is longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectKeptAt(ChooseGameFolders(c.facts).settings, c.settingsPath, c.problemMentions);
    }
}

// Runs UpdateBestScore on a chosen location: the score file itself lives on the fake
// raylib's in-memory disk, the folders on the real one, in a private temporary folder.
class InstalledBestScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        // The score location outlives a single test, so the one in force is remembered here and
        // put back in TearDown.
        kept = GetBestScoreLocation();
        // The process id and the test's name keep apart tests that run at the same time in
        // separate processes. Leftovers from an earlier process with the same id are removed
        // before the folder is made.
        root = fs::temp_directory_path() /
               ("velkora-folders-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        SetBestScoreLocation(kept);
        fs::remove_all(root);
    }
    static ScoreLocation LocationIn(const std::string& dataHome) {
        // dataHome has to be absolute. A relative one would fall back to /home/p, outside the
        // private temporary folder.
        return ChooseGameFolders(Installed(dataHome, "/home/p")).score;
    }
    // Every folder named was made, and only its owner may enter it.
    static void ExpectMadeForOwnerAlone(std::initializer_list<fs::path> folders) {
        for (const fs::path& made : folders) {
            // The word struct is needed because stat is also the name of the function called
            // below.
            struct stat info {};
            ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
            // The mask drops the file type bits and keeps the permissions. A folder made with mode
            // 0777 under the common umask 022 would show 0755 and fail.
            EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
        }
    }

    ScoreLocation kept;
    fs::path root;
};

TEST_F(InstalledBestScoreTest, TheFirstBestMakesTheDataFolderForItsOwnerAlone) {
    // SetUp made only root, so new, share and velkora are all missing and the save has to create
    // three levels.
    const std::string dataHome = (root / "new" / "share").string();
    SetBestScoreLocation(LocationIn(dataHome));

    const BestScoreUpdate update = UpdateBestScore(120);

    EXPECT_TRUE(update.saved);
    // The score is stored as four bytes, lowest first: 120 is 0x78, followed by three zero bytes.
    EXPECT_EQ(fake::state().files[dataHome + "/velkora/score.vlk"], (Bytes{0x78, 0, 0, 0}));
    ExpectMadeForOwnerAlone({root / "new", root / "new" / "share", root / "new/share/velkora"});
    EXPECT_TRUE(fake::state().warnings.empty());
}

TEST_F(InstalledBestScoreTest, ABestThatCannotBeKeptIsShownNotSavedAndTheLogSaysWhy) {
    const fs::path file = root / "a-file";
    // The unnamed stream closes at the end of this statement, so the text is on disk before any
    // case runs.
    std::ofstream(file) << "a player's own file";
    struct Case {
        const char* name;
        ScoreLocation location;
        std::string logMentions;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME is a file", LocationIn(file.string()), "a-file exists and is not a folder"},
        // /proc takes no new folders, even from root.
        {"XDG_DATA_HOME is a folder no one may write", LocationIn("/proc/velkora-test"),
         "cannot make the folder /proc/velkora-test"},
        {"no home", ChooseGameFolders(Installed(std::nullopt, std::nullopt)).score,
         "HOME is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a fresh fake, so the single warning and the empty write log below
        // belong to this case alone, and 120 is a new best every time.
        fake::Reset();
        SetBestScoreLocation(c.location);

        const BestScoreUpdate update = UpdateBestScore(120);

        EXPECT_EQ(update.best, 120);
        EXPECT_TRUE(update.isNewHighScore);
        EXPECT_FALSE(update.saved);
        EXPECT_TRUE(fake::state().writeLog.empty());
        // This one is an ASSERT because the next check reads element 0, which must exist.
        ASSERT_EQ(fake::state().warnings.size(), 1u);
        EXPECT_NE(fake::state().warnings[0].find(c.logMentions), std::string::npos)
            << fake::state().warnings[0];
    }
    std::ifstream in(file);
    // The extra parentheses round the first iterator keep the compiler from reading this line as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "a player's own file");
    // A default-constructed directory_iterator is the end, so the distance counts the entries of
    // root. One entry means a-file is still alone there.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(InstalledBestScoreTest, TheFirstSaveOfTheSettingsMakesTheConfigFolderForItsOwnerAlone) {
    const std::string configHome = (root / "new" / "config").string();
    const KeptFileLocation location =
        ChooseGameFolders(InstalledWithConfig(configHome, "/home/p")).settings;
    // The fixture restores only the score's location, so this test has to remember and restore the
    // settings path itself.
    const std::string keptPath = SettingsPath();
    SetSettingsLocation(location.path, location.folder);

    // An empty result means the save succeeded; otherwise the text appears in the failure. EXPECT
    // lets the test go on, so the path is restored below even after a failed save.
    EXPECT_EQ(SaveSettings(SettingsPath(), Settings{}), "");

    SetSettingsLocation(keptPath, "");
    EXPECT_EQ(location.path, configHome + "/velkora/settings.ini");
    // count looks without adding anything, whereas indexing with [] would create the missing
    // entry.
    EXPECT_EQ(fake::state().files.count(location.path), 1u);
    ExpectMadeForOwnerAlone({root / "new", root / "new" / "config", root / "new/config/velkora"});
}

}  // namespace

// settings.ini, read line by line: each line the game cannot use costs only its own setting,
// which keeps its default, and leaves one line for the log saying which and why. Controls
// that would clash go back to their defaults, so no file can leave the game unplayable.
#include <raylib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <utility>

#include "settings/Settings.hpp"
#include "storage/SavedFile.hpp"

namespace {

// Used only to name the file in messages; the file read is whatever path LoadSettings is given.
constexpr std::string_view kFileName = "settings.ini";
constexpr std::string_view kKeyboardPrefix = "key.";
constexpr std::string_view kGamepadPrefix = "pad.";
// ListText writes this for an empty list and CodesFrom reads it back as one, so both must use the
// same word.
constexpr std::string_view kNoButtons = "none";
constexpr std::size_t kLongestShownText = 40;
// Each round of settling clashes puts at least one more binding back to its default.
constexpr int kMostClashRounds = 2 * kActionCount + 1;

// Built on first use and never changed after, so callers can keep the reference. Resets and log
// messages both take the default from here.
const Settings& Defaults() {
    static const Settings defaults;
    return defaults;
}

// A setting with one value: a number in a range, or one of a few words.
struct ScalarKey {
    const char* key;
    std::vector<const char*> words;  // empty: a number from low to high in steps of step
    int low, high, step;
    // An int carries each kind of value: for a key with words it is the word's position, so "soft"
    // in screen_effect is 1, the same number as ScreenEffect::Soft.
    int (*get)(const Settings&);
    void (*set)(Settings&, int);
};

// The table behind reading, writing and the messages; its order is the order of the lines
// FormatSettings writes. Each list of words must follow its enum's order, because get and set cast
// between position and enumerator: vibration starts with "off" where screen_shake starts with
// "full".
const std::vector<ScalarKey>& ScalarKeys() {
    static const std::vector<ScalarKey> keys = {
        {"music_volume",
         {},
         0,
         100,
         kVolumeStep,
         [](const Settings& s) { return s.musicVolume; },
         [](Settings& s, int v) { s.musicVolume = v; }},
        {"effects_volume",
         {},
         0,
         100,
         kVolumeStep,
         [](const Settings& s) { return s.effectsVolume; },
         [](Settings& s, int v) { s.effectsVolume = v; }},
        {"fullscreen",
         {"false", "true"},
         0,
         1,
         1,
         [](const Settings& s) { return s.fullscreen ? 1 : 0; },
         [](Settings& s, int v) { s.fullscreen = v != 0; }},
        {"window_width",
         {},
         kMinWindowWidthSetting,
         kMaxWindowSideSetting,
         1,
         [](const Settings& s) { return s.windowWidth; },
         [](Settings& s, int v) { s.windowWidth = v; }},
        {"window_height",
         {},
         kMinWindowHeightSetting,
         kMaxWindowSideSetting,
         1,
         [](const Settings& s) { return s.windowHeight; },
         [](Settings& s, int v) { s.windowHeight = v; }},
        {"screen_effect",
         {"full", "soft", "off"},
         0,
         2,
         1,
         [](const Settings& s) { return static_cast<int>(s.screenEffect); },
         [](Settings& s, int v) { s.screenEffect = static_cast<ScreenEffect>(v); }},
        {"screen_shake",
         {"full", "reduced", "off"},
         0,
         2,
         1,
         [](const Settings& s) { return static_cast<int>(s.screenShake); },
         [](Settings& s, int v) { s.screenShake = static_cast<ScreenShake>(v); }},
        {"flashes",
         {"full", "reduced"},
         0,
         1,
         1,
         [](const Settings& s) { return static_cast<int>(s.flashes); },
         [](Settings& s, int v) { s.flashes = static_cast<Flashes>(v); }},
        {"vibration",
         {"off", "low", "full"},
         0,
         2,
         1,
         [](const Settings& s) { return static_cast<int>(s.vibration); },
         [](Settings& s, int v) { s.vibration = static_cast<Vibration>(v); }},
    };
    return keys;
}

std::string_view Trimmed(std::string_view text) {
    // The cast matters: std::isspace is undefined for a negative char, which a byte above 0x7F can
    // be. A carriage return counts as space, so files with Windows line ends read the same.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Given std::tolower for keys and words and std::toupper for input names, so the file may use
// either case.
std::string Cased(std::string_view text, int (*change)(int)) {
    std::string cased(text);
    for (char& c : cased) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    return cased;
}

// Text from the file as the log shows it: printable, and short.
std::string Shown(std::string_view text) {
    std::string shown;
    // Works byte by byte, so a letter stored as two bytes in UTF-8 shows as two question marks.
    // Text of 41 bytes shows its first 40 and then "...".
    for (const char c : text.substr(0, kLongestShownText)) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte >= 0x20 && byte < 0x7f ? c : '?';
    }
    if (text.size() > kLongestShownText) shown += "...";
    return shown;
}

// For a key with words, value must be a valid position in the list; it is not checked here.
std::string ScalarText(const ScalarKey& key, int value) {
    return key.words.empty() ? std::to_string(value) : key.words[static_cast<std::size_t>(value)];
}

// Completes "is not ..." in the log: "0 to 100 in steps of 10" for a volume, "full, soft or off"
// for the screen effect.
std::string ScalarExpected(const ScalarKey& key) {
    if (key.words.empty()) {
        std::string range = std::to_string(key.low) + " to " + std::to_string(key.high);
        return key.step == 1 ? range : range + " in steps of " + std::to_string(key.step);
    }
    std::string words = key.words.front();
    for (std::size_t i = 1; i < key.words.size(); ++i) {
        words += (i + 1 == key.words.size() ? " or " : ", ") + std::string(key.words[i]);
    }
    return words;
}

std::optional<int> ScalarValue(const ScalarKey& key, std::string_view text) {
    if (!key.words.empty()) {
        const std::string word = Cased(text, std::tolower);
        for (std::size_t i = 0; i < key.words.size(); ++i) {
            if (word == key.words[i]) return static_cast<int>(i);
        }
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "80%" stops at the percent sign and is refused, and so is
    // a number too large for an int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Steps count from low, not from zero. For a volume, 85 is within 0 to 100 but leaves 5 over a
    // step of 10, so it is refused rather than rounded.
    if (value < key.low || value > key.high || (value - key.low) % key.step != 0) {
        return std::nullopt;
    }
    return value;
}

std::string ListText(const CodeList& codes) {
    if (codes.empty()) return std::string(kNoButtons);
    std::string text;
    for (const InputCode& code : codes) text += (text.empty() ? "" : ", ") + CodeName(code);
    return text;
}

// The reverse of TargetOf: a key built here must be one that TargetOf finds, or a saved binding
// would be an unknown key at the next load.
std::string BindingKey(Action action, Device device) {
    const std::string_view prefix = device == Device::Gamepad ? kGamepadPrefix : kKeyboardPrefix;
    return std::string(prefix) + std::string(ActionKey(action));
}

// Why one name cannot be in the list, or nothing.
std::string NameProblem(const std::string& name, Device device) {
    if (name.empty()) return "a name is missing";
    // Expects the name in capitals, as CodesFrom passes it. Tested before the lookup so that ESC
    // gets its own reason, on either device.
    if (name == "ESCAPE" || name == "ESC") return "ESC quits the game and cannot be bound";
    const std::optional<InputCode> code = CodeFromName(name);
    if (!code) return Shown(name) + " is no key or button the game knows";
    if (code->Family() == device) return "";
    return device == Device::Gamepad ? name + " is not a gamepad button"
                                     : name + " is a gamepad button, not a key or mouse button";
}

// The list a binding's value names, or why it cannot be used.
std::pair<CodeList, std::string> CodesFrom(std::string_view text, Device device) {
    CodeList codes;
    // Only the whole value counts as "none"; inside a list it is looked up like any other name.
    if (Cased(text, std::tolower) == kNoButtons) return {codes, ""};
    while (true) {
        const std::size_t comma = text.find(',');
        // With no comma left, substr(0, npos) takes the rest of the text. A doubled or trailing
        // comma gives an empty name, which NameProblem refuses.
        const std::string name = Cased(Trimmed(text.substr(0, comma)), std::toupper);
        if (std::string problem = NameProblem(name, device); !problem.empty()) {
            // One bad name refuses the whole list, so a binding is never taken in part.
            return {{}, problem};
        }
        // NameProblem has already found a code for this name, so the optional holds one.
        const InputCode code = *CodeFromName(name);
        // A code named twice is kept once, at its first place.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return {codes, ""};
}

// An action heard in the menus on one of their own inputs would take the menu's press or
// move for itself; why, or nothing.
std::string MenuInputProblem(Action action, const CodeList& codes) {
    // Other actions may use menu inputs freely, since they are not heard while a menu is open.
    if (!HeardInMenus(action)) return "";
    for (const InputCode& code : codes) {
        if (IsMenuInput(code)) {
            return CodeName(code) + " belongs to the menus, and " + std::string(ActionKey(action)) +
                   " works in them too";
        }
    }
    return "";
}

// One setting the file may name: a scalar key or an action's binding on one device.
struct Target {
    // Points into the static table of ScalarKeys, which outlives each Target; null means the
    // target is the binding of action on device.
    const ScalarKey* scalar = nullptr;
    Action action = Action::Count;
    Device device = Device::KeyboardMouse;
};

// Expects the key in lower case, as Reader makes it. Scalar keys are tried first, then "key." or
// "pad." is cut off and the rest must equal an ActionKey exactly. A key shorter than a prefix
// simply fails to match it.
std::optional<Target> TargetOf(std::string_view key) {
    for (const ScalarKey& scalar : ScalarKeys()) {
        if (key == scalar.key) return Target{&scalar, Action::Count, Device::KeyboardMouse};
    }
    const bool keyboard = key.substr(0, kKeyboardPrefix.size()) == kKeyboardPrefix;
    if (!keyboard && key.substr(0, kGamepadPrefix.size()) != kGamepadPrefix) return std::nullopt;
    const Device device = keyboard ? Device::KeyboardMouse : Device::Gamepad;
    key.remove_prefix(keyboard ? kKeyboardPrefix.size() : kGamepadPrefix.size());
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        if (key == ActionKey(action)) return Target{nullptr, action, device};
    }
    return std::nullopt;
}

std::string DefaultText(const Target& target) {
    if (target.scalar) return ScalarText(*target.scalar, target.scalar->get(Defaults()));
    return ListText(Defaults().bindings.Of(target.action, target.device));
}

// Needed where a value from the file may already be in place: on a repeated key, and on a clash
// found after the last line.
void ResetToDefault(const Target& target, Settings& settings) {
    if (target.scalar) {
        target.scalar->set(settings, target.scalar->get(Defaults()));
    } else {
        settings.bindings.Of(target.action, target.device) =
            Defaults().bindings.Of(target.action, target.device);
    }
}

// Sets the target from its value; empty when it could, else why not.
std::string Apply(const Target& target, std::string_view value, Settings& settings) {
    if (target.scalar) {
        const std::optional<int> read = ScalarValue(*target.scalar, value);
        if (!read) return "is not " + ScalarExpected(*target.scalar);
        target.scalar->set(settings, *read);
        return "";
    }
    auto [codes, problem] = CodesFrom(value, target.device);
    if (!problem.empty()) return "cannot be used: " + problem;
    // An empty list is allowed on the gamepad only; on the keyboard it would leave the action out
    // of reach for a player without a gamepad.
    if (codes.empty() && target.device == Device::KeyboardMouse) {
        return "cannot be used: every action needs a key or mouse button";
    }
    if (const std::string taken = MenuInputProblem(target.action, codes); !taken.empty()) {
        return "cannot be used: " + taken;
    }
    settings.bindings.Of(target.action, target.device) = std::move(codes);
    return "";
}

class Reader {
public:
    // Takes lines in file order, with number counted from 1 for the log. A line is split, its key
    // matched to a target, checked for repetition, and only then is its value applied.
    void Read(std::string_view line, int number) {
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') return;
        // Splits at the first equals sign; later ones stay in the value. A line with nothing
        // before the sign ends up as an unknown key.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return Note(number, "\"" + Shown(line) + "\" is not `key = value`; ignored");
        }
        const std::string key = Cased(Trimmed(line.substr(0, equals)), std::tolower);
        const std::string_view value = Trimmed(line.substr(equals + 1));
        const std::optional<Target> target = TargetOf(key);
        if (!target) return Note(number, "unknown key \"" + Shown(key) + "\"; ignored");
        const auto [first, isNew] = firstLines.emplace(key, number);
        if (!isNew) {
            ResetToDefault(*target, loaded.settings);
            return Note(number, key + " is set again (first on line " +
                                    std::to_string(first->second) + "); using " +
                                    DefaultText(*target));
        }
        if (value.empty())
            return Note(number, key + " has no value; using " + DefaultText(*target));
        // No reset is needed here: Apply writes only once the value has passed its checks, and a
        // repeated key never gets this far, so the default is still in place. The log reads
        // "music_volume = 85 is not 0 to 100 in steps of 10; using 100".
        if (const std::string problem = Apply(*target, value, loaded.settings); !problem.empty()) {
            Note(number,
                 key + " = " + Shown(value) + " " + problem + "; using " + DefaultText(*target));
        }
    }

    // Called once, after the last line, because clashes can only be judged when all bindings are
    // in. It moves the result out, so the reader is spent afterwards.
    LoadedSettings Finish() {
        SettleClashes();
        return std::move(loaded);
    }

private:
    void Note(std::string problem) { loaded.problems.push_back(std::move(problem)); }
    void Note(int line, const std::string& problem) {
        Note(std::string(kFileName) + " line " + std::to_string(line) + ": " + problem);
    }

    // Every action that shares a code with another at a moment they meet goes back to its
    // defaults on that device; defaults never clash, so this ends.
    void SettleClashes() {
        Bindings& bindings = loaded.settings.bindings;
        // One round may not be enough: an action put back to its default can take a key the file
        // gave to a third action, and that clash shows only in the next round.
        for (int round = 0; round < kMostClashRounds; ++round) {
            const std::vector<std::string> clashes = BindingClashes(bindings);
            if (clashes.empty()) return;
            for (const std::string& clash : clashes) {
                Note(std::string(kFileName) + ": " + clash +
                     "; both go back to their defaults on that device");
            }
            // Clashes are looked up in this copy while the live bindings change. Without it,
            // resetting the first action of a pair could hide the clash from the second, which
            // would then keep its binding although the log says both go back.
            const Bindings before = bindings;
            for (int i = 0; i < kActionCount; ++i) {
                for (const Device device : {Device::KeyboardMouse, Device::Gamepad}) {
                    ResetIfClashing(before, static_cast<Action>(i), device);
                }
            }
        }
        // Checks the outcome of the last round, which the loop itself does not look at again.
        if (BindingClashes(bindings).empty()) return;
        bindings = DefaultBindings();
        Note(std::string(kFileName) + ": the controls still clash; all go back to their defaults");
    }

    void ResetIfClashing(const Bindings& before, Action action, Device device) {
        for (const InputCode& code : before.Of(action, device)) {
            // One shared code resets the action's whole list on this device; its list on the other
            // device is left alone.
            if (ActionTakingCode(before, code, action)) {
                ResetToDefault(Target{nullptr, action, device}, loaded.settings);
                return;
            }
        }
    }

    LoadedSettings loaded;
    std::map<std::string, int> firstLines;  // each key read, and the line it was first on
};

// The one place the location is kept: both forms of SetSettingsLocation write it, SettingsPath and
// SaveSettings read it.
KeptFileLocation& CurrentLocation() {
    static KeptFileLocation location;
    return location;
}

// A missing file gives the defaults quietly; one that cannot be a settings file, or cannot
// be read, gives them with one problem.
LoadedSettings ReadSettingsFile(const std::string& path) {
    LoadedSettings loaded;
    if (path.empty()) return loaded;
    std::string problem = WhyNotToRead(path, kLongestSettingsFileBytes, "settings file");
    // Only a file that is not there returns without a word; each failure after this point leaves a
    // problem line.
    if (problem.empty() && !FileExists(path.c_str())) return loaded;
    int size = 0;
    // raylib returns null both for an empty file and for a failed read, hence the double wording
    // of the message below.
    unsigned char* data = problem.empty() ? LoadFileData(path.c_str(), &size) : nullptr;
    if (problem.empty() && data == nullptr) problem = "it is empty or cannot be read";
    if (!problem.empty()) {
        loaded.problems.push_back(path + ": " + problem + "; using the default settings");
        return loaded;
    }
    loaded = ParseSettings(
        std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)));
    // The parsed text is a view into this buffer, so it is freed only after ParseSettings returns;
    // the problems it gave are strings of their own.
    UnloadFileData(data);
    return loaded;
}

}  // namespace

LoadedSettings ParseSettings(std::string_view text) {
    Reader reader;
    int number = 1;
    while (true) {
        // A file that ends in a newline gives one last empty line, which Read skips. Empty text
        // likewise is one empty line and yields plain defaults.
        const std::size_t end = text.find('\n');
        reader.Read(text.substr(0, end), number++);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return reader.Finish();
}

// Writes each scalar key and each action on both devices, defaults included. Values are not
// checked: a volume of 85 would be written as it is and refused at the next load.
std::string FormatSettings(const Settings& settings) {
    std::string text =
        "# VELKORA settings: one `key = value` a line; lines starting with # are ignored.\n"
        "# The game rewrites this file whole whenever a setting changes.\n\n";
    for (const ScalarKey& key : ScalarKeys()) {
        text += std::string(key.key) + " = " + ScalarText(key, key.get(settings)) + "\n";
    }
    text += "\n# Keyboard and mouse: names separated by commas.\n";
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        text += BindingKey(action, Device::KeyboardMouse) + " = " +
                ListText(settings.bindings.Of(action, Device::KeyboardMouse)) + "\n";
    }
    text += "\n# Gamepad: button names separated by commas, or none.\n";
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        text += BindingKey(action, Device::Gamepad) + " = " +
                ListText(settings.bindings.Of(action, Device::Gamepad)) + "\n";
    }
    return text;
}

void SetSettingsLocation(std::string path, std::string folderToMake) {
    CurrentLocation() = KeptFileLocation{std::move(path), std::move(folderToMake), ""};
}

void SetSettingsLocation(const KeptFileLocation& location) {
    CurrentLocation() = location;
    // Only the path is emptied; the problem stays in the kept location so that SaveSettings can
    // name it.
    if (!location.Usable()) CurrentLocation().path.clear();
}

const std::string& SettingsPath() {
    return CurrentLocation().path;
}

LoadedSettings LoadSettings(const std::string& path) {
    LoadedSettings loaded = ReadSettingsFile(path);
    for (const std::string& problem : loaded.problems) {
        // The message goes in as an argument, not as the format, because text from the file may
        // hold percent signs.
        TraceLog(LOG_WARNING, "SETTINGS: %s", problem.c_str());
    }
    return loaded;
}

std::string SaveSettings(const std::string& path, const Settings& settings) {
    const KeptFileLocation& current = CurrentLocation();
    // The folder to make belongs to the chosen location only; a save to another path passes no
    // folder.
    KeptFileLocation location{path, path == current.path ? current.folder : "", ""};
    if (path.empty()) {
        location.problem =
            current.problem.empty() ? "no place was chosen for them" : current.problem;
    }
    const std::string text = FormatSettings(settings);
    const std::string problem =
        SaveFileInFolder(location, path, "settings",
                         reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (!problem.empty()) TraceLog(LOG_WARNING, "SETTINGS: %s", problem.c_str());
    return problem;
}

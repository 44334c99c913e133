// settings.ini as a player's editor, a crash or a stranger may leave it: any bytes at all.
// Whatever it holds, the game gets settings it can play with, and they write back as a file
// that reads as the same settings with nothing to complain about.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.hpp"
#include "settings/Settings.hpp"

namespace {

bool InSteps(int value, int least, int most, int step) {
    return value >= least && value <= most && (value - least) % step == 0;
}

void RequirePlayableControls(const Bindings& bindings) {
    FUZZ_REQUIRE(BindingClashes(bindings).empty());
    // Pause, sound and fullscreen never take the menus' own keys and buttons.
    FUZZ_REQUIRE(!FindMenuInputTaken(bindings));
    for (int i = 0; i < kActionCount; ++i) {
        const auto action = static_cast<Action>(i);
        FUZZ_REQUIRE(!bindings.Of(action, Device::KeyboardMouse).empty());
        for (const Device device : {Device::KeyboardMouse, Device::Gamepad}) {
            for (const InputCode& code : bindings.Of(action, device)) {
                FUZZ_REQUIRE(IsBindable(code));
                FUZZ_REQUIRE(code.Family() == device);
            }
        }
    }
}

void RequireUsableSettings(const Settings& s) {
    FUZZ_REQUIRE(InSteps(s.musicVolume, 0, 100, kVolumeStep));
    FUZZ_REQUIRE(InSteps(s.effectsVolume, 0, 100, kVolumeStep));
    FUZZ_REQUIRE(InSteps(s.windowWidth, kMinWindowWidthSetting, kMaxWindowSideSetting, 1));
    FUZZ_REQUIRE(InSteps(s.windowHeight, kMinWindowHeightSetting, kMaxWindowSideSetting, 1));
    FUZZ_REQUIRE(InSteps(static_cast<int>(s.screenEffect), 0, 2, 1));
    FUZZ_REQUIRE(InSteps(static_cast<int>(s.screenShake), 0, 2, 1));
    FUZZ_REQUIRE(InSteps(static_cast<int>(s.flashes), 0, 1, 1));
    FUZZ_REQUIRE(InSteps(static_cast<int>(s.vibration), 0, 2, 1));
    RequirePlayableControls(s.bindings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LoadedSettings loaded =
        ParseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    RequireUsableSettings(loaded.settings);
    for (const std::string& problem : loaded.problems) {
        FUZZ_REQUIRE(!problem.empty());
        // A log line is one line: nothing from the file may break it or hide in it.
        for (const char c : problem) FUZZ_REQUIRE(c >= 0x20 && c < 0x7f);
    }
    const LoadedSettings again = ParseSettings(FormatSettings(loaded.settings));
    FUZZ_REQUIRE(again.problems.empty());
    FUZZ_REQUIRE(again.settings == loaded.settings);
    return 0;
}

// The game holds every path as UTF-8 text: raylib's and SDL's paths are UTF-8, and on
// Windows the executable's manifest makes the system's narrow calls take UTF-8 too. The
// standard library has to be told: on Windows it reads a narrow path in the C runtime's own
// code page, which turns a Cyrillic or Chinese folder name into some other folder's.
#pragma once

#include <filesystem>
#include <string>

inline std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::u8path(text);
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.u8string();
}

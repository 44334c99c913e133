// What the board reads from a request itself, before anything is stored or verified: the
// ticket, the player's name and key, counts and run numbers. Pure functions on strings, so
// they are tested and fuzzed on their own; each refusal says plainly what was wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A value read from a request, or why it could not be read.
template <typename T>
struct Parsed {
    std::optional<T> value;
    std::string error;  // empty when value is set

    static Parsed Ok(T v) { return Parsed{std::move(v), {}}; }
    static Parsed Refused(std::string why) { return Parsed{std::nullopt, std::move(why)}; }
};

// Names are what other players read on the board: short, and from a set every font, page
// and terminal shows the same.
inline constexpr std::size_t kShortestPlayerName = 3;
inline constexpr std::size_t kLongestPlayerName = 12;
// A key is a random secret made by the game; anything guessable is refused.
inline constexpr std::size_t kShortestPlayerKey = 32;
inline constexpr std::size_t kLongestPlayerKey = 128;
// Tickets are 128 random bits written as 32 lowercase hex digits.
inline constexpr std::size_t kTicketIdLength = 32;

Parsed<std::string> ParsePlayerName(std::string_view text);
Parsed<std::string> ParsePlayerKey(std::string_view text);
Parsed<std::string> ParseTicketId(std::string_view text);
// A run's number as it appears in a path: decimal, 1 or more, no sign, no leading zero.
Parsed<std::int64_t> ParseRunId(std::string_view text);
// A count such as ?n=10: absent gives `fallback`, otherwise 1 to `most`.
Parsed<int> ParseCount(const std::optional<std::string_view>& text, int fallback, int most);

// The key two names share when they differ only in letter case: one of them is taken.
std::string NameKey(std::string_view name);

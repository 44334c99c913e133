/*
 * Turns raw request text into values the board can use, or into a refusal with its reason. Each
 * text parser tests the length and then the characters before it copies anything. Both number
 * parsers share one digit reader that cannot overflow, then apply their own ranges. NameKey checks
 * nothing and only folds case, so it can be applied to a name at every lookup.
 */
#include "RequestParsing.hpp"

#include <algorithm>

namespace {

// Plain ASCII ranges, so the locale has no say and the bytes of a multi-byte letter such as é are
// refused.
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal digits only, at most 18 of them, so the value always fits in 64 bits.
std::optional<std::int64_t> SmallDecimal(std::string_view text) {
    constexpr std::size_t kMostDigits = 18;
    if (text.empty() || text.size() > kMostDigits) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), IsDecimalDigit)) return std::nullopt;
    // Each number has one spelling: "7" passes and "07" does not. A lone "0" does pass, so callers
    // that need 1 or more must refuse it themselves.
    if (text.size() > 1 && text.front() == '0') return std::nullopt;
    std::int64_t value = 0;
    // "407" builds up as 4, 40, 407.
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

Parsed<std::string> ParsePlayerName(std::string_view text) {
    if (text.size() < kShortestPlayerName || text.size() > kLongestPlayerName)
        return Parsed<std::string>::Refused("a player name has 3 to 12 characters");
    if (!std::all_of(text.begin(), text.end(), IsNameCharacter))
        return Parsed<std::string>::Refused(
            "a player name uses only the letters A to Z, digits, '-' and '_'");
    return Parsed<std::string>::Ok(std::string(text));
}

Parsed<std::string> ParsePlayerKey(std::string_view text) {
    if (text.size() < kShortestPlayerKey || text.size() > kLongestPlayerKey)
        return Parsed<std::string>::Refused("a player key has 32 to 128 characters");
    // The same set as names: a key travels in a header, never quoted or escaped.
    if (!std::all_of(text.begin(), text.end(), IsNameCharacter))
        return Parsed<std::string>::Refused(
            "a player key uses only the letters A to Z, digits, '-' and '_'");
    return Parsed<std::string>::Ok(std::string(text));
}

Parsed<std::string> ParseTicketId(std::string_view text) {
    if (text.size() != kTicketIdLength || !std::all_of(text.begin(), text.end(), IsLowerHexDigit))
        return Parsed<std::string>::Refused("a ticket is 32 lowercase hex digits");
    return Parsed<std::string>::Ok(std::string(text));
}

Parsed<std::int64_t> ParseRunId(std::string_view text) {
    const std::optional<std::int64_t> id = SmallDecimal(text);
    if (!id || *id < 1)
        return Parsed<std::int64_t>::Refused("a run's number is a whole number from 1");
    return Parsed<std::int64_t>::Ok(*id);
}

Parsed<int> ParseCount(const std::optional<std::string_view>& text, int fallback, int most) {
    if (!text) return Parsed<int>::Ok(fallback);
    const std::optional<std::int64_t> count = SmallDecimal(*text);
    // The range is tested in 64 bits, before the cast to int below, so a long number is refused
    // rather than cut down to a small valid one. Text that is present but empty is refused too; it
    // does not get the fallback.
    if (!count || *count < 1 || *count > most)
        return Parsed<int>::Refused("n is a whole number from 1 to " + std::to_string(most));
    return Parsed<int>::Ok(static_cast<int>(*count));
}

std::string NameKey(std::string_view name) {
    std::string key(name);
    // "Ada-1" and "aDA-1" both become "ADA-1". Digits, '-', '_' and bytes outside a to z stay as
    // they are.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
    return key;
}

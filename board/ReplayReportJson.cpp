/*
 * Converts a verifier's report to one line of JSON and back. Reading is strict: ReadFields needs
 * each field it looks for with the right type and range, and one failure refuses the whole report.
 * Keys it does not look for are ignored, among them the "file" that the writer adds. The key names
 * appear in both ReadFields and ReplayReportToJson and must be changed together.
 */
#include "ReplayReportJson.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// These words must match what VerdictName writes, or a written report cannot be read back. Case
// matters, and an unknown word refuses the report.
std::optional<ReplayVerdict> VerdictNamed(const std::string& name) {
    if (name == "verified") return ReplayVerdict::Verified;
    if (name == "diverged") return ReplayVerdict::Diverged;
    if (name == "refused") return ReplayVerdict::Refused;
    return std::nullopt;
}

// Exactly 16 lowercase hex digits; uppercase ones are refused.
bool IsDigest(const std::string& text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A whole number of the JSON within [least, most], whichever way the writer spelled it.
template <typename T>
bool ReadWhole(const Json& object, const char* key, T least, T most, T& out) {
    const auto found = object.find(key);
    // A number written with a fraction or exponent, such as 1.0, is stored as floating point and
    // refused here.
    if (found == object.end() || !found->is_number_integer()) return false;
    // The parser stores non-negative numbers as unsigned, so they are compared as unsigned, before
    // narrowing. A score of 3000000000 is above 2147483647 and is refused instead of wrapping to a
    // negative one.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(most)) return false;
        out = static_cast<T>(value);
        return least <= out;
    }
    const auto value = found->get<std::int64_t>();
    // Negative numbers arrive here, so a score of -1 fails against a least of 0. The casts of the
    // bounds hold for the 32-bit types used below; an unsigned 64-bit T could have a `most` that
    // does not fit.
    if (value < static_cast<std::int64_t>(least) || value > static_cast<std::int64_t>(most))
        return false;
    out = static_cast<T>(value);
    return true;
}

bool ReadSeconds(const Json& object, const char* key, double& out) {
    const auto found = object.find(key);
    // Whole numbers count as well, so 3 reads as 3.0.
    if (found == object.end() || !found->is_number()) return false;
    out = found->get<double>();
    return std::isfinite(out) && out >= 0.0;
}

bool ReadText(const Json& object, const char* key, std::string& out) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

// Fills `report` as it goes, so after a false return it may be half filled and must be dropped, as
// ParseReplayReportJson does.
bool ReadFields(const Json& object, ReplayReport& report) {
    std::string verdict;
    double shortest = 0.0;
    double longest = 0.0;
    const auto standardStart = object.find("standard_start");
    // The chain stops at the first failure. The check against end() must stay before is_boolean,
    // which would otherwise read through an end iterator.
    if (!ReadText(object, "verdict", verdict) || !ReadText(object, "reason", report.reason) ||
        !ReadWhole(object, "score", std::int32_t{0}, std::numeric_limits<std::int32_t>::max(),
                   report.score) ||
        !ReadWhole(object, "frames", std::int32_t{0}, std::numeric_limits<std::int32_t>::max(),
                   report.frames) ||
        !ReadSeconds(object, "seconds", report.seconds) ||
        !ReadWhole(object, "seed", std::uint32_t{0}, std::numeric_limits<std::uint32_t>::max(),
                   report.seed) ||
        !ReadText(object, "version", report.version) ||
        !ReadText(object, "digest", report.digest) ||
        !ReadSeconds(object, "paused_seconds", report.pausedSeconds) ||
        !ReadSeconds(object, "shortest_frame", shortest) ||
        !ReadSeconds(object, "longest_frame", longest) || standardStart == object.end() ||
        !standardStart->is_boolean())
        return false;
    const std::optional<ReplayVerdict> named = VerdictNamed(verdict);
    if (!named) return false;
    report.verdict = *named;
    report.shortestFrame = static_cast<float>(shortest);
    report.longestFrame = static_cast<float>(longest);
    report.standardStart = standardStart->get<bool>();
    // A refused file may have no end state to digest; a verified one always has.
    return report.verdict != ReplayVerdict::Verified || IsDigest(report.digest);
}

}  // namespace

Parsed<ReplayReport> ParseReplayReportJson(std::string_view line) {
    // The last argument turns exceptions off, so malformed text gives a discarded value that is
    // tested next. Text after the closing brace counts as malformed too.
    const Json object = Json::parse(line.begin(), line.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object())
        return Parsed<ReplayReport>::Refused("the verifier's report is not a JSON object");
    ReplayReport report;
    if (!ReadFields(object, report))
        return Parsed<ReplayReport>::Refused("the verifier's report lacks a field or mistypes one");
    return Parsed<ReplayReport>::Ok(std::move(report));
}

// The frame times are floats widened to double, so 0.1f is written as 0.10000000149011612 and
// narrows back to the same float when read. A value that is not finite is written as null, which
// ReadSeconds refuses.
std::string ReplayReportToJson(const ReplayReport& report, const std::string& file) {
    const Json object = {{"file", file},
                         {"verdict", VerdictName(report.verdict)},
                         {"reason", report.reason},
                         {"score", report.score},
                         {"frames", report.frames},
                         {"seconds", report.seconds},
                         {"seed", report.seed},
                         {"version", report.version},
                         {"digest", report.digest},
                         {"paused_seconds", report.pausedSeconds},
                         {"shortest_frame", report.shortestFrame},
                         {"longest_frame", report.longestFrame},
                         {"standard_start", report.standardStart}};
    // An indent of -1 keeps the report on one line. Bytes that are not valid UTF-8, which a file
    // name may hold, are replaced by U+FFFD; by default dump would throw on them.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

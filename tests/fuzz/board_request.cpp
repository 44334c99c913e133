// What velkora-board reads itself from a request, as a stranger may send it: a run's
// number, a player's name and key, a ticket and a count, one per line, and (after them) a
// verifier's report line. Whatever is accepted is what the board's rules expect; whatever
// is refused says why.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "../board/ReplayReportJson.hpp"
#include "../board/RequestParsing.hpp"
#include "FuzzCheck.hpp"

namespace {

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

template <typename T>
void RequireAReason(const Parsed<T>& parsed) {
    FUZZ_REQUIRE(parsed.value.has_value() == parsed.error.empty());
}

void CheckNameAndKey(std::string_view name, std::string_view key) {
    const Parsed<std::string> parsedName = ParsePlayerName(name);
    RequireAReason(parsedName);
    if (parsedName.value) {
        FUZZ_REQUIRE(parsedName.value->size() >= 3 && parsedName.value->size() <= 12);
        FUZZ_REQUIRE(
            std::all_of(parsedName.value->begin(), parsedName.value->end(), IsNameCharacter));
        FUZZ_REQUIRE(NameKey(*parsedName.value) == NameKey(NameKey(*parsedName.value)));
    }
    const Parsed<std::string> parsedKey = ParsePlayerKey(key);
    RequireAReason(parsedKey);
    if (parsedKey.value)
        FUZZ_REQUIRE(parsedKey.value->size() >= 32 && parsedKey.value->size() <= 128);
}

void CheckNumbers(std::string_view runId, std::string_view ticket, std::string_view count) {
    const Parsed<std::int64_t> id = ParseRunId(runId);
    RequireAReason(id);
    if (id.value) FUZZ_REQUIRE(*id.value >= 1 && std::to_string(*id.value) == runId);
    const Parsed<std::string> parsedTicket = ParseTicketId(ticket);
    RequireAReason(parsedTicket);
    if (parsedTicket.value) FUZZ_REQUIRE(parsedTicket.value->size() == 32);
    const Parsed<int> n = ParseCount(count, 10, 100);
    RequireAReason(n);
    if (n.value) FUZZ_REQUIRE(*n.value >= 1 && *n.value <= 100);
}

// A report the board accepts holds figures the rules can compare, and reads back the same.
void CheckReport(std::string_view line) {
    const Parsed<ReplayReport> report = ParseReplayReportJson(line);
    RequireAReason(report);
    if (!report.value) return;
    FUZZ_REQUIRE(report.value->score >= 0 && report.value->frames >= 0);
    FUZZ_REQUIRE(std::isfinite(report.value->seconds) && report.value->seconds >= 0.0);
    FUZZ_REQUIRE(std::isfinite(report.value->pausedSeconds) && report.value->pausedSeconds >= 0.0);
    const Parsed<ReplayReport> again =
        ParseReplayReportJson(ReplayReportToJson(*report.value, "f"));
    FUZZ_REQUIRE(again.value);
    FUZZ_REQUIRE(again.value->score == report.value->score &&
                 again.value->seed == report.value->seed);
    FUZZ_REQUIRE(again.value->verdict == report.value->verdict);
    FUZZ_REQUIRE(again.value->digest == report.value->digest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (fields.size() < 5) {
        const std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) break;
        fields.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    fields.resize(5);
    CheckNumbers(fields[0], fields[3], fields[4]);
    CheckNameAndKey(fields[1], fields[2]);
    CheckReport(input.substr(std::min(start, input.size())));
    return 0;
}

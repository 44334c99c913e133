// velkora-verify's --json line for one file, read back into a report. Anything it does not
// recognise (a missing key, a wrong type, a digest that is not 16 hex digits) is refused,
// since a report the board half understands must never rank a run.
#pragma once

#include <string>
#include <string_view>

#include "ReplayVerifier.hpp"
#include "RequestParsing.hpp"

Parsed<ReplayReport> ParseReplayReportJson(std::string_view line);
// The same report as velkora-verify writes it: the tests' doubles speak through it.
std::string ReplayReportToJson(const ReplayReport& report, const std::string& file);

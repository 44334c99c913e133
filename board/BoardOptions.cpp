/*
 * Turns the board's command line into a BoardOptions by looking each option name up in one table
 * of setters. A setter checks the text after the name, stores it and answers false when it refuses
 * it. Small factories build most setters from a field or a range, on top of two readers that take
 * only a complete number within bounds. Parsing starts from the caller's defaults and stops at the
 * first mistake, which comes back as a message.
 */
#include "BoardOptions.hpp"

#include <cstdlib>
#include <functional>
#include <map>

namespace {

bool ReadNumber(const std::string& text, double least, double most, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod reads "80x" as 80 and "" as 0, so leftover text and the empty string are checked
    // separately. The range test asks for "not inside" because NaN fails both comparisons and is
    // refused with the rest.
    if (text.empty() || *end != '\0' || !(value >= least && value <= most)) return false;
    out = value;
    return true;
}

bool ReadWhole(const std::string& text, long least, long most, long& out) {
    double value = 0.0;
    if (!ReadNumber(text, static_cast<double>(least), static_cast<double>(most), value))
        return false;
    // The value is already within bounds here, so the cast cannot overflow. "1e3" passes as 1000,
    // while "2.5" is cut to 2, differs from the value read and is refused.
    if (value != static_cast<double>(static_cast<long>(value))) return false;
    out = static_cast<long>(value);
    return true;
}

using Setter = std::function<bool(BoardOptions&, const std::string&)>;

Setter Text(std::string BoardOptions::*field) {
    return [field](BoardOptions& options, const std::string& value) {
        options.*field = value;
        return !value.empty();
    };
}

Setter Whole(long least, long most, std::function<void(BoardOptions&, long)> store) {
    return [=](BoardOptions& options, const std::string& value) {
        long number = 0;
        if (!ReadWhole(value, least, most, number)) return false;
        store(options, number);
        return true;
    };
}

Setter PerMinute(RateLimit BoardSettings::*limit) {
    return [limit](BoardOptions& options, const std::string& value) {
        double number = 0.0;
        if (!ReadNumber(value, 0.0, 1e9, number)) return false;
        (options.board.*limit).perMinute = number;
        return true;
    };
}

const std::map<std::string, Setter>& Setters() {
    // Built on the first call and shared from then on. ParseBoardOptions compares iterators from
    // two separate calls, which is valid only because both see this one map.
    static const std::map<std::string, Setter> setters = {
        {"--address", Text(&BoardOptions::address)},
        {"--port", Whole(0, 65535, [](BoardOptions& o, long v) { o.port = static_cast<int>(v); })},
        {"--data", Text(&BoardOptions::dataFolder)},
        {"--database", Text(&BoardOptions::database)},
        {"--verifier", Text(&BoardOptions::verifierProgram)},
        {"--web",
         [](BoardOptions& o, const std::string& v) {
             o.http.webFolder = v;
             return true;
         }},
        {"--verifiers",
         Whole(1, 256, [](BoardOptions& o, long v) { o.verifier.atOnce = static_cast<int>(v); })},
        {"--verifier-seconds",
         Whole(1, 3600,
               [](BoardOptions& o, long v) { o.verifier.longestRun = std::chrono::seconds(v); })},
        {"--verifier-memory-mb", Whole(0, 1 << 20,
                                       [](BoardOptions& o, long v) {
                                           // Widened to 64 bits before the shift: 512 becomes
                                           // 536870912 bytes, and the largest value allowed,
                                           // 1048576, gives 2^40, which 32 bits cannot hold.
                                           o.verifier.mostMemoryBytes = std::uint64_t(v) << 20;
                                       })},
        {"--threads",
         Whole(4, 4096, [](BoardOptions& o, long v) { o.http.threads = static_cast<int>(v); })},
        {"--tickets-per-minute", PerMinute(&BoardSettings::tickets)},
        {"--runs-per-minute", PerMinute(&BoardSettings::submissions)},
        {"--game-version",
         [](BoardOptions& o, const std::string& v) {
             o.board.policy.gameVersion = v;
             return !v.empty();
         }},
    };
    return setters;
}

}  // namespace

// An option given twice keeps its last value. On an error the options hold whatever was read up to
// that point, so the caller has to look at `error` first.
ParsedOptions ParseBoardOptions(const std::vector<std::string>& arguments,
                                const BoardOptions& defaults) {
    ParsedOptions parsed{defaults, {}};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h") {
            // Parsing goes on after --help, so a mistake later in the line is still reported.
            parsed.options.help = true;
            continue;
        }
        if (name == "--trust-proxy") {
            parsed.options.http.trustForwardedFor = true;
            continue;
        }
        const auto setter = Setters().find(name);
        if (setter == Setters().end()) {
            parsed.error = "unknown option " + name;
            return parsed;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = name + " needs a value";
            return parsed;
        }
        // Moves onto the value, so that the loop's own ++i lands on the next name. Whatever
        // follows a name is taken as its value, even when it starts with dashes.
        if (!setter->second(parsed.options, arguments[++i])) {
            parsed.error = "bad value for " + name + ": '" + arguments[i] + "'";
            return parsed;
        }
    }
    return parsed;
}

// The defaults quoted here are plain text, so a change to an initial value in BoardOptions has to
// be repeated in this string.
std::string BoardUsage() {
    return "usage: velkora-board [OPTION VALUE]...\n"
           "A world leaderboard for VELKORA that ranks a run only after re-playing it.\n"
           "  --address A            listen on address A (default 127.0.0.1)\n"
           "  --port P               listen on port P (default 8090; 0 picks a free one)\n"
           "  --data DIR             data folder: the SQLite file, replays waiting for the\n"
           "                         verifier (default ./board-data)\n"
           "  --database DB          SQLite file name or path (default board.sqlite in the data\n"
           "                         folder), or a postgresql:// address\n"
           "  --web DIR              serve the browser build from DIR at /play/\n"
           "  --verifier PATH        the velkora-verify program (default: beside velkora-board,\n"
           "                         then on PATH)\n"
           "  --verifiers N          verifications at once (default: the number of cores)\n"
           "  --verifier-seconds S   time limit of one verification (default 20)\n"
           "  --verifier-memory-mb M memory limit of one verification (default 512; 0: none)\n"
           "  --threads N            requests served at once (default 64)\n"
           "  --tickets-per-minute R tickets one address may take a minute (default 30; 0: no "
           "limit)\n"
           "  --runs-per-minute R    runs one address may submit a minute (default 30; 0: no "
           "limit)\n"
           "  --trust-proxy          behind a reverse proxy: the client's address is the last\n"
           "                         X-Forwarded-For entry\n"
           "  --game-version V       the game version whose runs are ranked (default: this "
           "build's)\n";
}

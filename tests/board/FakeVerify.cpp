// A stand-in for velkora-verify in the board's tests: `fake-velkora-verify --json FILE`
// answers as the real one does, with what the test put in FILE. A FILE holding a JSON
// object {"report": {...}} is answered with that report (and its verdict's exit status);
// its other keys make the child misbehave as a hostile file might make the real one:
// "burn_ms" (a busy core, as the real simulation), "sleep_ms", "allocate_mb",
// "crash", "garbage", "exit". Any other FILE is looked up by its
// SHA-256 in the JSON table $VELKORA_FAKE_VERIFY_TABLE ({"<sha256>": {...report...}}), so
// real replay files can be given the report a test wants; one not there is refused.
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "Secrets.hpp"

namespace {

using Json = nlohmann::json;

int ExitStatusOf(const Json& report) {
    const std::string verdict = report.value("verdict", "refused");
    return verdict == "verified" ? 0 : verdict == "diverged" ? 1 : 2;
}

// Keeps a core busy for `ms` of its own time, as the real simulation of a run would.
void BurnCpu(int ms) {
    const std::clock_t until = std::clock() + static_cast<std::clock_t>(ms) * CLOCKS_PER_SEC / 1000;
    volatile unsigned spin = 0;
    while (std::clock() < until) spin = spin + 1;
}

void Misbehave(const Json& script) {
    if (script.contains("burn_ms")) BurnCpu(script["burn_ms"].get<int>());
    if (script.contains("sleep_ms"))
        std::this_thread::sleep_for(std::chrono::milliseconds(script["sleep_ms"].get<int>()));
    if (script.contains("allocate_mb")) {
        const std::size_t bytes = script["allocate_mb"].get<std::size_t>() << 20;
        auto* block = static_cast<char*>(std::malloc(bytes));
        if (!block) std::abort();
        std::memset(block, 1, bytes);
        std::printf("%d\n", block[bytes - 1]);
    }
    if (script.value("crash", false)) std::raise(SIGSEGV);
    if (script.value("garbage", false)) std::printf("this is not a report\n");
}

Json TableEntry(const std::string& bytes) {
    const char* table = std::getenv("VELKORA_FAKE_VERIFY_TABLE");
    if (table) {
        std::ifstream in(table);
        const Json entries = Json::parse(in, nullptr, false);
        const std::string digest = Sha256Hex(bytes);
        if (entries.is_object() && entries.contains(digest)) return entries[digest];
    }
    return Json{{"verdict", "refused"},
                {"reason", "not a replay file"},
                {"score", 0},
                {"frames", 0},
                {"seconds", 0.0},
                {"seed", 0},
                {"version", ""},
                {"digest", ""},
                {"paused_seconds", 0.0},
                {"shortest_frame", 0.0},
                {"longest_frame", 0.0},
                {"standard_start", false}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--json") return 64;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const Json script = Json::parse(bytes, nullptr, false);
    Json report;
    if (script.is_object() && script.contains("report")) {
        Misbehave(script);
        report = script["report"];
    } else {
        report = TableEntry(bytes);
    }
    report["file"] = argv[2];
    std::printf("%s\n", report.dump().c_str());
    std::fflush(stdout);
    if (script.is_object() && script.contains("exit")) return script["exit"].get<int>();
    return ExitStatusOf(report);
}

// How fast and how lean the verifier is: runs of 1, 5 and 30 minutes recorded by a pilot in
// a world with no window, then replayed by the verifier again and again on the real raylib.
// Prints per length the time a verification takes, start-up included, how many times real
// time that is, the verifications a core does per second, and the memory a verification of
// each length sets aside at its peak.
//
// usage: velkora_bench_verify [--minutes M,M,...] [--rounds N]
//        velkora_bench_verify --peak-memory FILE   (one verification, then its memory)
#include <raylib.h>
#include <raymath.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entities/Fighter.hpp"
#include "entities/Missile.hpp"
#include "entities/TargetShip.hpp"
#include "replay/RunRecordFile.hpp"
#include "scene/Frame.hpp"
#include "simulation/HeadlessRun.hpp"
#include "simulation/RunSimulation.hpp"
#include "simulation/RunVerifier.hpp"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr float kFrameSeconds = 1.0f / 60.0f;

// Hunts the target ships (each gives a life back) with the gun firing, circles while a
// missile chases it or no ship is out, and drops a flare when a missile comes close; ENTER
// every other frame until the intro takes it.
PlayerInput PilotInput(const GameplayScene& run, long frame) {
    PlayerInput input;
    input.confirmPressed = input.startPressed = frame % 2 == 0;
    input.fireHeld = true;
    input.turnLeft = true;
    const auto* fighter = run.FindGameObject<Fighter>("playerFighter");
    const auto* missiles = run.FindGameObject<MissileManager>("MissileManager");
    const auto* ships = run.FindGameObject<BossManager>("BossEngage");
    if (!fighter || !missiles || !ships) return input;
    float nearest = 1e9f;
    for (const auto& missile : missiles->missiles) {
        if (missile->target != fighter) continue;
        nearest = std::min(nearest, Vector2Distance(missile->Position(), fighter->Position()));
    }
    input.flareHeld = nearest < 700.0f;
    if (!ships->target || nearest < 1e9f) return input;
    const Vector2 to = Vector2Subtract(ships->target->Position(), fighter->Position());
    const float off = std::remainder(atan2f(to.x, -to.y) * RAD2DEG - fighter->heading, 360.0f);
    input.turnLeft = off < -4.0f;
    input.turnRight = off > 4.0f;
    return input;
}

// The menu a player leaves with a click on START GAME: the click builds the run in the
// middle of the frame, after the clouds moved and before the run's first update, as in the
// game.
class StartButton : public Scene {
public:
    StartButton(DefaultData& data, GameplayScene& run, Scene*& current)
        : Scene(data), run(run), current(current) {}
    void OnMouseClick(Vector2) override {
        current = &run;
        run.OnSceneEnter(this);
    }

private:
    GameplayScene& run;
    Scene*& current;
};

// A run of `minutes` (or until the pilot is shot down) recorded in a world of its own with
// no window, as the game records one.
Bytes RecordRun(int minutes, std::uint32_t seed) {
    SetRandomSeed(seed);
    DefaultData noData{};
    GameplayResource noResources{};
    Texture2D noPictures[3]{};
    CameraObject camera;
    CloudGenerator clouds(noPictures, &camera.transform.translation);
    GameplayScene run(noData, noResources, &camera, &clouds);
    Scene* current = nullptr;
    StartButton menu(noData, run, current);
    current = &menu;
    RunSimulation simulation(run, World{&clouds, &camera, [&current] { return current; }});
    simulation.keepsRunsOnDisk = false;
    SetReplayedFrameTime(kFrameSeconds);
    PlayerInput click;
    click.pointerPressed = true;
    simulation.StepLive(click);
    const long frames = static_cast<long>(minutes) * 60 * 60;
    for (long frame = 0; frame < frames && !run.AtGameOver(); ++frame) {
        simulation.StepLive(PilotInput(run, frame));
    }
    simulation.KeepRunBeingLeft();
    SetReplayedFrameTime(std::nullopt);
    if (!simulation.LastRun()) {
        std::fprintf(stderr, "bench: the %d-minute run was not recorded\n", minutes);
        std::exit(1);
    }
    return EncodeRunRecord(*simulation.LastRun());
}

// The pilot is shot down sooner or later: of the runs from the first seeds, the first that
// lasts `minutes`, or else the longest.
Bytes LongestRun(int minutes) {
    constexpr int kSeedsTried = 40;
    Bytes longest;
    std::size_t longestFrames = 0;
    for (std::uint32_t seed = 1; seed <= kSeedsTried; ++seed) {
        Bytes run = RecordRun(minutes, seed * 7919u);
        const DecodedRunRecord decoded = DecodeRunRecord(run.data(), run.size());
        const std::size_t frames = decoded.record->frames.size();
        if (frames > longestFrames) {
            longestFrames = frames;
            longest = std::move(run);
        }
        if (frames + 60 >= static_cast<std::size_t>(minutes) * 3600) break;
    }
    return longest;
}

// The CPU time this process has used, in seconds: on a machine shared with other work, what
// one core spent on the verification, not how long the verification waited for it.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKiBNow() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Run in a process of its own: the peak memory of one verification of FILE, from what the
// process held before it began.
int MeasurePeakMemory(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), {});
    const long before = ResidentKiBNow();
    const VerificationReport report = VerifyReplay(file.data(), file.size());
    std::printf("%ld %ld %s\n", before, PeakResidentKiB(), VerdictName(report.verdict));
    return 0;
}

struct Memory {
    long beforeKiB = 0;
    long peakKiB = 0;
};

Memory PeakMemoryOf(const char* self, const Bytes& file) {
    char path[] = "/tmp/velkora-bench-verify.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
        std::perror("bench: temporary file");
        std::exit(1);
    }
    close(fd);
    const std::string command = std::string(self) + " --peak-memory " + path;
    Memory memory;
    if (FILE* child = popen(command.c_str(), "r")) {
        if (std::fscanf(child, "%ld %ld", &memory.beforeKiB, &memory.peakKiB) != 2) memory = {};
        pclose(child);
    }
    unlink(path);
    return memory;
}

std::vector<int> ParseMinutes(const char* text) {
    std::vector<int> minutes;
    for (const char* at = text; *at;) {
        minutes.push_back(std::atoi(at));
        at = std::strchr(at, ',');
        if (!at) break;
        ++at;
    }
    return minutes;
}

void BenchLength(const char* self, int minutes, int rounds) {
    const Bytes file = LongestRun(minutes);
    std::vector<double> seconds;
    VerificationReport report;
    for (int round = 0; round < rounds; ++round) {
        const double start = CpuSeconds();
        report = VerifyReplay(file.data(), file.size());
        seconds.push_back(CpuSeconds() - start);
    }
    const double median = Median(seconds);
    const Memory memory = PeakMemoryOf(self, file);
    std::printf("%8.2f %9d %9s %10.2f %10.2f %9.0f %10.1f %9.1f %9.1f\n", report.seconds / 60.0,
                report.frames, VerdictName(report.verdict), median * 1000.0,
                median * 1e6 / std::max(report.frames, 1), report.seconds / median, 1.0 / median,
                memory.peakKiB / 1024.0, (memory.peakKiB - memory.beforeKiB) / 1024.0);
    std::fflush(stdout);
}

}  // namespace

// The pilot's run from SEED, of MINUTES at most, kept as FILE: the replay corpus takes runs
// in which target ships are destroyed from here, which nobody steering blind can fly.
int WritePilotRun(const char* seed, const char* minutes, const char* path) {
    const Bytes run = RecordRun(std::atoi(minutes), static_cast<std::uint32_t>(std::atol(seed)));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(run.data()), static_cast<std::streamsize>(run.size()));
    return out ? 0 : 1;
}

int main(int argc, char** argv) {
    SetTraceLogLevel(LOG_NONE);
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0) return MeasurePeakMemory(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "--pilot-run") == 0)
        return WritePilotRun(argv[2], argv[3], argv[4]);
    std::vector<int> minutes{1, 5, 30};
    int rounds = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--minutes") == 0) minutes = ParseMinutes(argv[i + 1]);
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    std::printf("VELKORA %s verifier, CPU time of one core, median of %d rounds\n", GameVersion(),
                rounds);
    std::printf("%8s %9s %9s %10s %10s %9s %10s %9s %9s\n", "minutes", "frames", "verdict", "ms",
                "us/frame", "x real", "runs/s", "peak MiB", "+MiB");
    for (int length : minutes) BenchLength(argv[0], length, rounds);
    return 0;
}

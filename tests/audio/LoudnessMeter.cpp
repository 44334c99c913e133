// Measures a recording of the game's sound (raw 16-bit little-endian stereo at 44.1 kHz,
// as parec writes it): its sample peak, how many samples sit at full scale, its RMS level
// and its integrated loudness, K-weighted and gated the way broadcast meters do
// (ITU-R BS.1770: 400 ms blocks every 100 ms, gated at -70 LUFS and 10 LU under the mean).
//
//   velkora_loudness FILE.raw [--curve FILE.csv]
//
// prints "name value" lines; --curve writes the momentary loudness (400 ms) and the peak of
// every 100 ms step, for a picture of the run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kChannels = 2;
constexpr double kPi = 3.14159265358979323846;
constexpr double kFullScale = 32768.0;
constexpr size_t kStepFrames = 4410;     // 100 ms
constexpr size_t kBlockSteps = 4;        // 400 ms blocks
constexpr double kAbsoluteGate = -70.0;  // LUFS
constexpr double kRelativeGate = -10.0;  // LU under the mean of the blocks above the absolute gate
constexpr double kSilence = -120.0;      // what an all-zero stretch reports, in dB

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double Run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting at any sample rate: a high shelf of about +4 dB above
// 1.7 kHz (the head), then a high pass at 38 Hz.
Biquad HeadShelf(double rate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                  (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                  (1.0 - k / q + k * k) / a0};
}
Biquad LowCut(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double Decibels(double power) {
    return power > 0.0 ? 10.0 * std::log10(power) : kSilence;
}
double Lufs(double meanSquare) {
    return meanSquare > 0.0 ? -0.691 + Decibels(meanSquare) : kSilence;
}

struct Step {
    double weightedSquares = 0.0;  // K-weighted, summed over both channels
    double plainSquares = 0.0;
    int peak = 0;
};

struct Recording {
    std::vector<int16_t> samples;  // interleaved left, right
    size_t Frames() const { return samples.size() / kChannels; }
};

bool Read(const std::string& path, Recording& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
    out.samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.samples.size(); ++i) {
        const auto lo = static_cast<uint8_t>(bytes[2 * i]);
        const auto hi = static_cast<uint8_t>(bytes[2 * i + 1]);
        out.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    return true;
}

// Sums of squares and the peak of every whole 100 ms step.
std::vector<Step> MeasureSteps(const Recording& recording) {
    Biquad shelf[kChannels] = {HeadShelf(kSampleRate), HeadShelf(kSampleRate)};
    Biquad cut[kChannels] = {LowCut(kSampleRate), LowCut(kSampleRate)};
    std::vector<Step> steps(recording.Frames() / kStepFrames);
    for (size_t f = 0; f < steps.size() * kStepFrames; ++f) {
        Step& step = steps[f / kStepFrames];
        for (int c = 0; c < kChannels; ++c) {
            const int16_t raw = recording.samples[f * kChannels + c];
            const double x = raw / kFullScale;
            const double weighted = cut[c].Run(shelf[c].Run(x));
            step.weightedSquares += weighted * weighted;
            step.plainSquares += x * x;
            step.peak = std::max(step.peak, std::abs(static_cast<int>(raw)));
        }
    }
    return steps;
}

// Mean square per frame of the 400 ms block ending with each step (from the fourth on).
std::vector<double> BlockPowers(const std::vector<Step>& steps) {
    std::vector<double> blocks;
    for (size_t end = kBlockSteps; end <= steps.size(); ++end) {
        double sum = 0.0;
        for (size_t s = end - kBlockSteps; s < end; ++s) sum += steps[s].weightedSquares;
        blocks.push_back(sum / static_cast<double>(kBlockSteps * kStepFrames));
    }
    return blocks;
}

double MeanOfGated(const std::vector<double>& blocks, double gateLufs) {
    double sum = 0.0;
    size_t count = 0;
    for (double power : blocks) {
        if (Lufs(power) <= gateLufs) continue;
        sum += power;
        ++count;
    }
    return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double IntegratedLoudness(const std::vector<double>& blocks) {
    const double ungated = MeanOfGated(blocks, kAbsoluteGate);
    if (ungated <= 0.0) return kSilence;
    return Lufs(MeanOfGated(blocks, Lufs(ungated) + kRelativeGate));
}

void WriteCurve(const std::string& path, const std::vector<Step>& steps,
                const std::vector<double>& blocks) {
    std::ofstream out(path);
    out << "seconds,momentary_lufs,peak_dbfs\n";
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Step& step = steps[i + kBlockSteps - 1];
        const double seconds = static_cast<double>((i + kBlockSteps) * kStepFrames) / kSampleRate;
        out << seconds << ',' << Lufs(blocks[i]) << ','
            << (step.peak > 0 ? 20.0 * std::log10(step.peak / kFullScale) : kSilence) << '\n';
    }
}

void Report(const Recording& recording, const std::vector<Step>& steps,
            const std::vector<double>& blocks) {
    int peak = 0;
    size_t clipped = 0;
    double squares = 0.0;
    for (const int16_t s : recording.samples) {
        const int magnitude = std::abs(static_cast<int>(s));
        peak = std::max(peak, magnitude);
        if (magnitude >= 32767) ++clipped;
    }
    for (const Step& step : steps) squares += step.plainSquares;
    const double measured = static_cast<double>(steps.size() * kStepFrames * kChannels);
    std::printf("seconds %.2f\n", static_cast<double>(recording.Frames()) / kSampleRate);
    std::printf("peak_dbfs %.2f\n", peak > 0 ? 20.0 * std::log10(peak / kFullScale) : kSilence);
    std::printf("clipped %zu\n", clipped);
    std::printf("rms_db %.2f\n", measured > 0 ? Decibels(squares / measured) : kSilence);
    std::printf("integrated_lufs %.2f\n", IntegratedLoudness(blocks));
}

}  // namespace

int main(int argc, char** argv) {
    std::string input, curve;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--curve" && i + 1 < argc) {
            curve = argv[++i];
        } else if (input.empty() && arg.rfind("--", 0) != 0) {
            input = arg;
        } else {
            std::fprintf(stderr, "usage: velkora_loudness FILE.raw [--curve FILE.csv]\n");
            return 2;
        }
    }
    Recording recording;
    if (input.empty() || !Read(input, recording)) {
        std::fprintf(stderr, "velkora_loudness: cannot read '%s'\n", input.c_str());
        return 2;
    }
    const std::vector<Step> steps = MeasureSteps(recording);
    const std::vector<double> blocks = BlockPowers(steps);
    Report(recording, steps, blocks);
    if (!curve.empty()) WriteCurve(curve, steps, blocks);
    return 0;
}

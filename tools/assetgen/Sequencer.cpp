// Pattern parsing, note rendering, panning, the echo and the loop wrap.
#include "Sequencer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// Notes, their releases and the echo ring on past the loop's end; this much of that
// tail is rendered and folded back onto the loop's start, so the last bar sounds into
// the first exactly as it would if the song went on.
constexpr double kTailSeconds = 8.0;
constexpr float kHitVelocity = 0.7f;
constexpr float kAccentVelocity = 1.0f;
// Pitched notes have a single loudness, between a plain drum hit and an accented one.
constexpr float kNoteVelocity = 0.8f;

struct NoteEvent {
    // Counted from the start of the bar, not of the song.
    int startStep = 0;
    int lengthSteps = 1;
    std::vector<float> hz;  // a single 0 for a drum hit
    float velocity = kNoteVelocity;
};

// Splitting on a space swallows runs of blanks, so patterns may be aligned freely. With another
// separator, an empty piece between two separators is kept as a token.
std::vector<std::string> SplitTokens(const std::string& text, char separator) {
    std::vector<std::string> tokens;
    std::stringstream stream(text);
    std::string token;
    if (separator == ' ') {
        while (stream >> token) tokens.push_back(token);
    } else {
        while (std::getline(stream, token, separator)) tokens.push_back(token);
    }
    return tokens;
}

struct BarEntry {
    std::string pattern;
    int transpose = 0;
};

// Splits a bar entry at its first sign: "riff-5" is the pattern riff moved down five semitones,
// "riff" alone is untransposed. A pattern name therefore cannot contain a plus or a minus.
BarEntry ParseEntry(const std::string& entry) {
    const size_t sign = entry.find_first_of("+-");
    if (sign == std::string::npos) return {entry, 0};
    return {entry.substr(0, sign), std::stoi(entry.substr(sign))};
}

NoteEvent StartEvent(const std::string& token, int step, int transpose) {
    NoteEvent event;
    event.startStep = step;
    if (token == "x" || token == "X") {
        event.hz = {0.0f};
        event.velocity = token == "X" ? kAccentVelocity : kHitVelocity;
        return event;
    }
    // Notes joined by '+' form a chord that shares one start and length. Drum hits have returned
    // above, so a transposition leaves them alone.
    for (const std::string& note : SplitTokens(token, '+')) {
        event.hz.push_back(NoteFrequency(note) * SemitonesToRatio(static_cast<float>(transpose)));
    }
    return event;
}

// Reads one token per step: '.' lengthens the sounding note, '-' ends it and anything else starts
// a new one. With four steps, "A3 . - x" gives A3 at step 0 for two steps and a hit at step 3.
// Nothing is open when a bar begins, so a leading '.' is silence and notes are not held across bar
// lines.
std::vector<NoteEvent> ParseBar(const std::string& pattern, int transpose, int stepsPerBar) {
    const std::vector<std::string> tokens = SplitTokens(pattern, ' ');
    if (static_cast<int>(tokens.size()) != stepsPerBar) {
        throw std::invalid_argument("a bar needs " + std::to_string(stepsPerBar) + " steps: \"" +
                                    pattern + "\"");
    }
    std::vector<NoteEvent> events;
    bool open = false;
    for (int step = 0; step < stepsPerBar; ++step) {
        const std::string& token = tokens[step];
        if (token == ".") {
            if (open) ++events.back().lengthSteps;
        } else if (token == "-") {
            open = false;
        } else {
            events.push_back(StartEvent(token, step, transpose));
            open = true;
        }
    }
    return events;
}

Samples RenderTrack(const Song& song, const Track& track, size_t totalSamples) {
    Samples mono(totalSamples, 0.0f);
    const double stepSeconds = static_cast<double>(song.samplesPerStep) / kSampleRate;
    for (size_t bar = 0; bar < track.bars.size(); ++bar) {
        // An empty entry is a silent bar, as are the bars after a shorter track's last one.
        if (track.bars[bar].empty()) continue;
        const BarEntry entry = ParseEntry(track.bars[bar]);
        const auto pattern = song.patterns.find(entry.pattern);
        if (pattern == song.patterns.end()) {
            throw std::invalid_argument("no pattern named " + entry.pattern);
        }
        for (const NoteEvent& event :
             ParseBar(pattern->second, entry.transpose, song.stepsPerBar)) {
            // Whole samples per step keep the position exact, so tracks cannot drift apart over a
            // long song.
            const size_t start = (bar * song.stepsPerBar + event.startStep) *
                                 static_cast<size_t>(song.samplesPerStep);
            const float held = static_cast<float>(event.lengthSteps * stepSeconds);
            for (float hz : event.hz) {
                for (const Voice& voice : track.instrument(hz, held, event.velocity)) {
                    MixInto(mono, RenderVoice(voice), start);
                }
            }
        }
    }
    // PanInto and the echo send index other buffers by this length, so it must come out as exactly
    // totalSamples.
    mono.resize(totalSamples);
    return mono;
}

// Equal-power panning.
void PanInto(StereoSamples& mix, const Samples& mono, float gain, float pan) {
    // Maps pan -1..1 to an angle from 0 to a quarter turn: -1 is left only, 1 is right only, and 0
    // gives each side about 0.707 of the gain.
    const float angle = (pan + 1.0f) * 0.785398163f;
    const float left = std::cos(angle) * gain;
    const float right = std::sin(angle) * gain;
    for (size_t i = 0; i < mono.size(); ++i) {
        mix.left[i] += mono[i] * left;
        mix.right[i] += mono[i] * right;
    }
}

// The first repeat comes from the left, the next from the right, and so on.
void AddPingPongEcho(StereoSamples& mix, const Samples& send, size_t delay, float feedback) {
    Samples left(send.size(), 0.0f);
    Samples right(send.size(), 0.0f);
    // Each side feeds on the other, one delay earlier. With feedback 0.5 a click returns on the
    // left at full send level, then on the right at 0.5, then on the left at 0.25. Going forward
    // in time matters, since every step reads results already computed.
    for (size_t i = delay; i < send.size(); ++i) {
        left[i] = send[i - delay] + feedback * right[i - delay];
        right[i] = feedback * left[i - delay];
    }
    for (size_t i = 0; i < send.size(); ++i) {
        mix.left[i] += left[i];
        mix.right[i] += right[i];
    }
}

// Folds everything after the loop's end back onto its start.
void WrapTail(Samples& samples, size_t loopLength) {
    // The modulo lets a tail longer than the loop wrap several times: in a loop of 100 samples,
    // sample 250 lands on 50.
    for (size_t i = loopLength; i < samples.size(); ++i) samples[i % loopLength] += samples[i];
    samples.resize(loopLength);
}

// tanh saturation: quiet passages pass almost unchanged, peaks are rounded off, so the
// mix can sit louder under the same peak level. It works sample by sample, so the loop
// stays seamless.
void Saturate(Samples& samples, float drive) {
    // Dividing by tanh(drive) keeps a full-scale 1.0 at 1.0. With drive 2, an input of 0.5 comes
    // out at about 0.79.
    const float scale = std::tanh(drive);
    for (float& s : samples) s = std::tanh(drive * s) / scale;
}

int SemitoneOfLetter(char letter) {
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 'C':
            return 0;
        case 'D':
            return 2;
        case 'E':
            return 4;
        case 'F':
            return 5;
        case 'G':
            return 7;
        case 'A':
            return 9;
        case 'B':
            return 11;
        default:
            break;
    }
    throw std::invalid_argument(std::string("not a note letter: ") + letter);
}

void LevelTo(StereoSamples& mix, float peak) {
    // One peak for both channels, so they are scaled alike and the stereo balance stays.
    const float current = std::max(Peak(mix.left), Peak(mix.right));
    for (Samples* channel : {&mix.left, &mix.right}) {
        for (float& s : *channel) s *= peak / current;
    }
}

}  // namespace

// Reads a letter, an optional '#' or 'b', then the octave, and counts semitones from A4 at 440 Hz.
// "C4" is 0 - 9 = -9 semitones, about 261.6 Hz; "Bb3" is 10 - 9 - 12 = -11, about 233.1 Hz.
float NoteFrequency(const std::string& name) {
    if (name.size() < 2) throw std::invalid_argument("not a note: " + name);
    int semitone = SemitoneOfLetter(name[0]);
    size_t index = 1;
    if (name[index] == '#') {
        ++semitone;
        ++index;
    } else if (name[index] == 'b') {
        --semitone;
        ++index;
    }
    const int octave = std::stoi(name.substr(index));
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0f * SemitonesToRatio(static_cast<float>(fromA4));
}

int BarCount(const Song& song) {
    size_t bars = 0;
    // The longest track sets the length of the song.
    for (const Track& track : song.tracks) bars = std::max(bars, track.bars.size());
    return static_cast<int>(bars);
}

// Renders each track over the loop plus its tail, pans it into the mix and collects the echo send,
// then adds the echo, folds the tail back and sets the level. Echo must come before the fold, or
// its repeats would be cut at the loop's end.
StereoSamples RenderSongLoop(const Song& song, float peak) {
    const size_t loopLength =
        static_cast<size_t>(BarCount(song)) * song.stepsPerBar * song.samplesPerStep;
    const size_t total = loopLength + static_cast<size_t>(SecondsToSamples(kTailSeconds));
    StereoSamples mix{Samples(total, 0.0f), Samples(total, 0.0f)};
    Samples send(total, 0.0f);
    for (const Track& track : song.tracks) {
        const Samples mono = RenderTrack(song, track, total);
        PanInto(mix, mono, track.gain, track.pan);
        // The send is taken after the track's gain but before panning, so the echo has its own
        // left-right path.
        for (size_t i = 0; i < total; ++i) send[i] += mono[i] * track.gain * track.echoSend;
    }
    AddPingPongEcho(mix, send, static_cast<size_t>(song.echoSteps) * song.samplesPerStep,
                    song.echoFeedback);
    WrapTail(mix.left, loopLength);
    WrapTail(mix.right, loopLength);
    // Levelled after the fold, which adds samples together and can raise the peak. Starting from a
    // peak of 1 makes a given drive shape every song to the same degree.
    LevelTo(mix, 1.0f);
    if (song.drive > 0.0f) {
        Saturate(mix.left, song.drive);
        Saturate(mix.right, song.drive);
    }
    LevelTo(mix, peak);
    return mix;
}

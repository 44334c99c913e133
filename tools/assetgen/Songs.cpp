// The two pieces of music. "wave" is the calm menu theme in A minor at 84 beats a minute:
// pad, plucked arpeggios, a soft lead and light percussion. "music" drives the combat in
// E minor at 140: pumping bass, a square-wave lead, sixteenth arpeggios and a full kit.
#include <map>
#include <string>
#include <vector>

#include "Music.hpp"
#include "Patches.hpp"

namespace {

// The menu theme plays alone and is levelled to sound as loud as a stretch of play; the
// combat music sits low, under the gun, the engine and the effects, so that all of them
// at once stay under full scale.
constexpr float kMenuMusicPeak = 0.33f;
constexpr float kCombatMusicPeak = 0.11f;

// 44100 × 60 / (84 × 4) and 44100 × 60 / (140 × 4): whole samples per sixteenth note.
constexpr int kMenuSamplesPerStep = 7875;
// Another tempo fits only if 661500 divided by its beats per minute is whole: 130 would give
// 5088.46 and has no exact step.
constexpr int kCombatSamplesPerStep = 4725;

// --- Drums -----------------------------------------------------------------------------

std::vector<Voice> Kick(float, float, float velocity) {
    // The pitch and held time are unnamed because a drum hit ignores them: dots after an "x" do
    // not lengthen the hit. The body drops from 150 to 45 Hz, and the short burst of noise marks
    // its start.
    Voice body = Note(Waveform::Sine, 150.0f, 0.02f, Shape(0.001f, 0.28f, 0.0f, 0.05f), velocity);
    body.endHz = 45.0f;
    body.slideSeconds = 0.12f;
    Voice click = Filtered(Note(Waveform::Noise, kWhiteNoiseHz, 0.003f,
                                Shape(0.001f, 0.004f, 0.0f, 0.005f), 0.3f * velocity),
                           5000.0f, 5000.0f);
    return {body, click};
}

std::vector<Voice> SoftKick(float, float, float velocity) {
    Voice body = Note(Waveform::Sine, 110.0f, 0.02f, Shape(0.002f, 0.3f, 0.0f, 0.05f), velocity);
    body.endHz = 48.0f;
    body.slideSeconds = 0.15f;
    return {body};
}

std::vector<Voice> Snare(float, float, float velocity) {
    Voice rattle = Filtered(Note(Waveform::Noise, kWhiteNoiseHz, 0.01f,
                                 Shape(0.001f, 0.16f, 0.0f, 0.05f), 0.6f * velocity),
                            7000.0f, 2500.0f);
    rattle.highpassHz = 300.0f;
    // Snare, hat, shaker and crash set the seeds 5, 9, 13 and 17, so no two of them share one.
    rattle.seed = 5;
    Voice tone =
        Note(Waveform::Triangle, 200.0f, 0.01f, Shape(0.001f, 0.08f, 0.0f, 0.03f), 0.5f * velocity);
    // Only the end pitch is set here, so the slide takes the Voice's default time, unlike the
    // kicks, which set their own.
    tone.endHz = 160.0f;
    return {rattle, tone};
}

std::vector<Voice> Rim(float, float, float velocity) {
    Voice knock = Note(Waveform::Triangle, 820.0f, 0.005f, Shape(0.001f, 0.03f, 0.0f, 0.02f),
                       0.35f * velocity);
    Voice tick = Note(Waveform::Noise, kWhiteNoiseHz, 0.003f, Shape(0.001f, 0.01f, 0.0f, 0.01f),
                      0.2f * velocity);
    tick.highpassHz = 2000.0f;
    return {knock, tick};
}

std::vector<Voice> HiHat(float, float, float velocity) {
    Voice hat = Note(Waveform::Noise, kWhiteNoiseHz, 0.005f, Shape(0.001f, 0.035f, 0.0f, 0.02f),
                     0.3f * velocity);
    hat.highpassHz = 7000.0f;
    hat.seed = 9;
    return {hat};
}

std::vector<Voice> Shaker(float, float, float velocity) {
    Voice shake = Note(Waveform::Noise, kWhiteNoiseHz, 0.02f, Shape(0.015f, 0.04f, 0.0f, 0.03f),
                       0.22f * velocity);
    shake.highpassHz = 5000.0f;
    shake.seed = 13;
    return {shake};
}

std::vector<Voice> Crash(float, float, float velocity) {
    Voice crash = Filtered(Note(Waveform::Noise, kWhiteNoiseHz, 0.01f,
                                Shape(0.001f, 1.3f, 0.0f, 0.2f), 0.35f * velocity),
                           12000.0f, 5000.0f);
    crash.highpassHz = 3500.0f;
    crash.seed = 17;
    return {crash};
}

// --- Melodic instruments -----------------------------------------------------------------

std::vector<Voice> DrivingBass(float hz, float held, float velocity) {
    // Sounding for 85% of the held time leaves a gap before the next note. A single combat step is
    // about 0.107 s, so its note is held for 0.091 s, and repeated notes on one pitch stay
    // separate.
    Voice saw = Filtered(
        Note(Waveform::Saw, hz, held * 0.85f, Shape(0.003f, 0.15f, 0.6f, 0.05f), 0.55f * velocity),
        1400.0f, 500.0f, 1.2f);
    Voice square = Filtered(Note(Waveform::Square, hz, held * 0.85f,
                                 Shape(0.003f, 0.1f, 0.7f, 0.05f), 0.25f * velocity),
                            400.0f, 400.0f);
    return {saw, square};
}

std::vector<Voice> SquareLead(float hz, float held, float velocity) {
    const Envelope envelope = Shape(0.005f, 0.12f, 0.65f, 0.1f);
    Voice square =
        WithVibrato(Filtered(Note(Waveform::Square, hz, held * 0.95f, envelope, 0.3f * velocity),
                             4000.0f, 4000.0f),
                    5.5f, 0.1f);
    // The copy is made after the filter and vibrato are in place, so the saw inherits both and
    // differs in tuning, wave and gain. Its gain is replaced, not scaled, so the velocity has to
    // be multiplied in again.
    Voice saw = Detuned(square, 7.0f);
    saw.wave = Waveform::Saw;
    saw.gain = 0.18f * velocity;
    return {square, saw};
}

std::vector<Voice> SixteenthArp(float hz, float held, float velocity) {
    // The cap of 0.06 s is shorter than one combat step (0.107 s), so in that song the notes are
    // equally short however long the pattern holds them.
    Voice pluck = Filtered(Note(Waveform::Square, hz, std::min(held, 0.06f),
                                Shape(0.002f, 0.08f, 0.0f, 0.03f), 0.22f * velocity),
                           3000.0f, 3000.0f);
    pluck.duty = 0.25f;
    return {pluck};
}

std::vector<Voice> WarmBass(float hz, float held, float velocity) {
    const Envelope envelope = Shape(0.02f, 0.3f, 0.7f, 0.2f);
    // Both waves share one envelope and their gains add up to the velocity (0.6 + 0.4), so
    // changing one alone shifts the level of the whole bass.
    return {Note(Waveform::Triangle, hz, held * 0.9f, envelope, 0.6f * velocity),
            Note(Waveform::Sine, hz, held * 0.9f, envelope, 0.4f * velocity)};
}

std::vector<Voice> SoftPad(float hz, float held, float velocity) {
    const Envelope envelope = Shape(0.5f, 0.5f, 0.8f, 1.0f);
    Voice left =
        Filtered(Note(Waveform::Saw, hz, held, envelope, 0.12f * velocity), 1200.0f, 1200.0f);
    // The base voice itself is not returned, only two copies tuned equally far below and above it,
    // so the pad stays centred on the written pitch.
    return {Detuned(left, -6.0f), Detuned(left, 6.0f)};
}

std::vector<Voice> Pluck(float hz, float held, float velocity) {
    // A menu step lasts about 0.179 s, longer than the 0.05 s cap, so the dots between the
    // arpeggio's notes only space them out and do not lengthen them.
    return {Note(Waveform::Triangle, hz, std::min(held, 0.05f), Shape(0.002f, 0.25f, 0.0f, 0.1f),
                 0.3f * velocity)};
}

std::vector<Voice> SoftLead(float hz, float held, float velocity) {
    const Envelope envelope = Shape(0.04f, 0.2f, 0.8f, 0.35f);
    Voice square =
        WithVibrato(Filtered(Note(Waveform::Square, hz, held * 0.95f, envelope, 0.2f * velocity),
                             1800.0f, 1800.0f),
                    5.0f, 0.12f);
    // The sine copies the square's pitch, envelope and vibrato, so the two waver together as one
    // voice. The cut-off it also copied is cleared, and its gain is set afresh from the velocity.
    Voice sine = square;
    sine.wave = Waveform::Sine;
    sine.lowpassHz = 0.0f;
    sine.gain = 0.3f * velocity;
    return {square, sine};
}

// --- Arrangement helpers -------------------------------------------------------------------

struct ChordParts {
    // The pattern entries one chord needs, with their transposition. An empty string gives a
    // silent bar, as for the pads of the combat chords.
    std::string pad, arp, bass;
};

// Picks one column of the table through the member pointer: chord "F" with &ChordParts::bass gives
// "bass-4". The result has one entry per chord, so the part keeps step with the chord list. A
// chord missing from the table makes at() throw std::out_of_range.
std::vector<std::string> PartForChords(const std::vector<std::string>& chords,
                                       const std::map<std::string, ChordParts>& table,
                                       std::string ChordParts::*part) {
    std::vector<std::string> bars;
    for (const std::string& chord : chords) bars.push_back(table.at(chord).*part);
    return bars;
}

// Silences the bars of a part outside [first, last] (counted from 1).
std::vector<std::string> OnlyInBars(std::vector<std::string> bars, int first, int last) {
    for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
        // Bars are emptied, not removed, so the rest keep their place in the song. With first =
        // 13, index 11 (bar 12) is cleared and index 12 (bar 13) stays.
        if (i + 1 < first || i + 1 > last) bars[i].clear();
    }
    return bars;
}

// The count must not be negative, since it turns into an unsigned size. An empty entry makes
// rests: Repeat("", 4) is four silent bars.
std::vector<std::string> Repeat(const std::string& entry, int count) {
    return std::vector<std::string>(count, entry);
}

// Sections follow one another without any check of the total, so the lengths passed in must add up
// to the bars the track is meant to fill.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> joined;
    for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// --- Menu theme ----------------------------------------------------------------------------

const std::vector<std::string> kMenuChords = {
    "Am", "F", "C",  "G",   // intro
    "Am", "F", "C",  "G",   // theme
    "Am", "F", "C",  "E",   // theme answered
    "F",  "G", "Em", "Am",  // bridge
    "F",  "G", "E",  "E",   // turn back home
};

// Shifts are in semitones from the pattern's own root: C for the major pad and arpeggio, A for the
// minor ones and for the bass. F is therefore 7 below C in "padMajor-7" but 4 below A in "bass-4".
// The bass plays only root and fifth, so one pattern serves major and minor chords.
const std::map<std::string, ChordParts> kMenuChordParts = {
    {"Am", {"padMinor", "arpMinor", "bass"}},      {"F", {"padMajor-7", "arpMajor-7", "bass-4"}},
    {"C", {"padMajor", "arpMajor", "bass+3"}},     {"G", {"padMajor-5", "arpMajor-5", "bass-2"}},
    {"E", {"padMajor-8", "arpMajor-8", "bass-5"}}, {"Em", {"padMinor-5", "arpMinor-5", "bass-5"}},
};

// A note sounds until the next token that is not a dot: in "a4" the D5 lasts twelve steps, then
// "-" cuts it off. The melody is written out at pitch and not transposed, so it must suit the
// chord of its bar: "a8" and "b7" use G#4 because bars 12 and 19 are E major. Changing kMenuChords
// means checking these lines too.
const std::map<std::string, std::string> kMenuPatterns = {
    {"padMinor", "A3+C4+E4 . . . . . . . . . . . . . . ."},
    {"padMajor", "C4+E4+G4 . . . . . . . . . . . . . . ."},
    {"arpMinor", "A4 . C5 . E5 . A5 . E5 . C5 . A4 . C5 ."},
    {"arpMajor", "C5 . E5 . G5 . C6 . G5 . E5 . C5 . E5 ."},
    {"bass", "A2 . . . . . . . E2 . . . A2 . . ."},
    {"kick", "x . . . . . . . x . . . . . x ."},
    {"rim", "- . . . x . . . - . . . x . . ."},
    {"shaker", "x . x . X . x . x . x . X . x x"},
    // Theme
    {"a1", "A4 . . . C5 . . . E5 . . . . . D5 ."},
    {"a2", "C5 . . . . . . . A4 . . . C5 . . ."},
    {"a3", "G4 . . . . . . . E5 . . . D5 . C5 ."},
    {"a4", "D5 . . . . . . . . . . . - . . ."},
    {"a5", "A4 . . . C5 . . . E5 . . . A5 . . ."},
    {"a6", "G5 . . . F5 . . . E5 . . . C5 . . ."},
    {"a7", "E5 . . . . . . . D5 . C5 . D5 . . ."},
    {"a8", "B4 . . . . . . . G#4 . . . . . . ."},
    // Bridge
    {"b1", "C6 . . . . . A5 . . . F5 . . . A5 ."},
    {"b2", "B5 . . . . . G5 . . . D5 . . . G5 ."},
    {"b3", "B5 . . . . . . . G5 . . . E5 . . ."},
    {"b4", "A5 . . . . . . . . . . . E5 . . ."},
    {"b5", "F5 . . . E5 . . . C5 . . . A4 . . ."},
    {"b6", "D5 . . . . . B4 . . . G4 . . . B4 ."},
    {"b7", "G#4 . . . . . . . B4 . . . . . . ."},
    {"b8", "E5 . . . . . . . . . . . - . . ."},
};

// --- Combat theme --------------------------------------------------------------------------

const std::vector<std::string> kCombatChords = {
    "Em", "Em", "C",  "D",                        // intro: drums and bass
    "Em", "C",  "G",  "D",  "Em", "C", "D", "B",  // theme
    "C",  "D",  "Em", "Em", "C",  "D", "B", "B",  // climb
    "Em", "C",  "G",  "D",  "Em", "C", "D", "B",  // theme with arpeggios
    "Em", "C",  "D",  "B",                        // breakdown, back to the top
};

// Here the bass and the minor arpeggio are rooted on E while the major arpeggio stays on C, so G
// is "bass+3" but "arpMajor+7". The pad column is empty, and no combat track reads it.
const std::map<std::string, ChordParts> kCombatChordParts = {
    {"Em", {"", "arpMinor", "bass"}},    {"C", {"", "arpMajor", "bass-4"}},
    {"G", {"", "arpMajor+7", "bass+3"}}, {"D", {"", "arpMajor+2", "bass-2"}},
    {"B", {"", "arpMajor-1", "bass-5"}},
};

// Names such as "bass" and "a1" also occur in the menu's map, with other notes; they do not clash
// because a Song carries its own patterns. "b8" falls silent halfway through its bar, which leaves
// a gap before the theme returns in bar 21.
const std::map<std::string, std::string> kCombatPatterns = {
    {"bass", "E2 . E2 E3 E2 . E2 E3 E2 . E2 E3 E2 . E3 E2"},
    {"arpMinor", "E4 G4 B4 E5 G5 E5 B4 G4 E4 G4 B4 E5 G5 E5 B4 G4"},
    {"arpMajor", "C4 E4 G4 C5 E5 C5 G4 E4 C4 E4 G4 C5 E5 C5 G4 E4"},
    {"kick", "X . . . x . . . X . . . x . x ."},
    {"snare", "- . . . x . . . - . . . x . . ."},
    {"fill", "- . . . x . . . x . x . x x X X"},
    {"hats8", "x . X . x . X . x . X . x . X ."},
    {"hats16", "x x X x x x X x x x X x x x X x"},
    {"crash", "X . . . . . . . . . . . . . . ."},
    // Theme
    {"a1", "E5 . . . . . B4 . . . E5 . G5 . F#5 ."},
    {"a2", "E5 . . . . . . . D5 . . . C5 . D5 ."},
    {"a3", "B4 . . . . . G4 . . . B4 . D5 . G5 ."},
    {"a4", "F#5 . . . . . . . A5 . . . F#5 . D5 ."},
    {"a5", "E5 . . . . . B4 . . . E5 . G5 . B5 ."},
    {"a6", "C6 . . . B5 . . . G5 . . . E5 . . ."},
    {"a7", "F#5 . . . . . D5 . . . A5 . . . F#5 ."},
    {"a8", "D#5 . . . . . . . F#5 . . . B5 . . ."},
    // Climb
    {"b1", "G5 . . G5 . . E5 . G5 . . . C6 . B5 ."},
    {"b2", "A5 . . A5 . . F#5 . A5 . . . D6 . C6 ."},
    {"b3", "B5 . . . . . . . G5 . . . E5 . . ."},
    {"b4", "B4 . . . E5 . . . G5 . . . B5 . . ."},
    {"b5", "C6 . . . B5 . . . A5 . . . G5 . . ."},
    {"b6", "A5 . . . G5 . . . F#5 . . . D5 . . ."},
    {"b7", "D#5 . . . . . . . . . . . F#5 . . ."},
    {"b8", "B4 . . . . . . . - . . . . . . ."},
};

// Counts from 1 to match the pattern names: Numbered("a", 8) gives "a1" to "a8". The patterns map
// needs an entry for every name produced.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

Song MenuSong() {
    Song song;
    song.samplesPerStep = kMenuSamplesPerStep;
    song.patterns = kMenuPatterns;
    // Three steps are 23625 samples, about 0.54 s, so the repeats fall on the sixteenth grid,
    // between the beats.
    song.echoSteps = 3;
    song.echoFeedback = 0.4f;
    const auto& chords = kMenuChords;
    const auto& parts = kMenuChordParts;
    const int bars = static_cast<int>(chords.size());
    // The parts enter in turn: pad and arpeggio at bar 1, bass and shaker at bar 3, lead, kick and
    // rim at bar 5. Most lengths follow the chord list, but the lead is fixed at 4 + 8 + 8 = 20
    // bars. The longest track sets the length of the loop, so with fewer chords the lead alone
    // would keep it at 20.
    song.tracks = {
        {SoftPad, 1.0f, 0.0f, 0.15f, PartForChords(chords, parts, &ChordParts::pad)},
        {Pluck, 0.9f, 0.35f, 0.5f, PartForChords(chords, parts, &ChordParts::arp)},
        {WarmBass, 0.9f, 0.0f, 0.0f,
         OnlyInBars(PartForChords(chords, parts, &ChordParts::bass), 3, bars)},
        {SoftLead, 1.0f, -0.2f, 0.35f, Join({Repeat("", 4), Numbered("a", 8), Numbered("b", 8)})},
        {SoftKick, 0.7f, 0.0f, 0.0f, Join({Repeat("", 4), Repeat("kick", bars - 4)})},
        {Rim, 0.8f, 0.25f, 0.2f, Join({Repeat("", 4), Repeat("rim", bars - 4)})},
        {Shaker, 0.8f, -0.4f, 0.0f, Join({Repeat("", 2), Repeat("shaker", bars - 2)})},
    };
    return song;
}

Song CombatSong() {
    Song song;
    song.samplesPerStep = kCombatSamplesPerStep;
    song.patterns = kCombatPatterns;
    song.echoSteps = 3;
    song.echoFeedback = 0.3f;
    // Switches on the saturation of the mix, which the menu song leaves at its default of 0.
    song.drive = 1.6f;
    const auto& chords = kCombatChords;
    const auto& parts = kCombatChordParts;
    // The theme plays twice, in bars 5 to 12 and 21 to 28, so the chords of those two stretches
    // have to stay the same for the melody to fit both.
    const auto theme = Numbered("a", 8);
    const auto climb = Numbered("b", 8);
    const std::vector<std::string> snare = {"snare", "snare", "snare", "fill"};
    // The drum lengths are written out for 32 bars and do not follow kCombatChords: the snare is 4
    // + 7 × 4, the hats 12 + 8 + 8 + 4. The crash lands on bars 5, 13, 21 and 29, the first bar of
    // each section after the intro. The lead stops after 28 bars, which leaves the breakdown to
    // the arpeggio, bass and drums; the loop keeps its 32 bars because other tracks run on.
    song.tracks = {
        {DrivingBass, 0.7f, 0.0f, 0.0f, PartForChords(chords, parts, &ChordParts::bass)},
        {SquareLead, 1.3f, 0.1f, 0.25f, Join({Repeat("", 4), theme, climb, theme})},
        {SixteenthArp, 1.2f, -0.35f, 0.3f,
         OnlyInBars(PartForChords(chords, parts, &ChordParts::arp), 13, 32)},
        {Kick, 0.55f, 0.0f, 0.0f, Repeat("kick", 32)},
        {Snare, 0.65f, 0.05f, 0.05f,
         Join({{"", "", "snare", "fill"}, snare, snare, snare, snare, snare, snare, snare})},
        {HiHat, 1.0f, 0.3f, 0.0f,
         Join({Repeat("hats8", 12), Repeat("hats16", 8), Repeat("hats8", 8), Repeat("hats16", 4)})},
        {Crash, 0.9f, -0.25f, 0.0f,
         Join({Repeat("", 4),
               {"crash"},
               Repeat("", 7),
               {"crash"},
               Repeat("", 7),
               {"crash"},
               Repeat("", 7),
               {"crash"},
               Repeat("", 3)})},
    };
    return song;
}

}  // namespace

// Twenty bars of 16 × 7875 samples make a loop of 2,520,000 samples per channel, about 57 s.
StereoSamples MakeMenuMusic() {
    return RenderSongLoop(MenuSong(), kMenuMusicPeak);
}

// Thirty-two bars of 16 × 4725 samples make 2,419,200 samples per channel, about 55 s, levelled to
// a third of the menu's peak.
StereoSamples MakeCombatMusic() {
    return RenderSongLoop(CombatSong(), kCombatMusicPeak);
}

// A small pattern sequencer in the manner of a tracker. A pattern is one bar of sixteen
// steps written as text ("A4 . C5 . - x X"), a track plays one pattern per bar through
// its instrument, and the song renders as a stereo loop whose end flows into its start.
//
// Step tokens: a note ("C4", "F#3", "Bb2"), a chord of notes joined by '+' ("A3+C4+E4"),
// "x" a hit and "X" an accented hit (for drums), "." holds the previous note on, "-" is
// silence. A bar entry names a pattern and may transpose it: "arpMajor+5", "bass-2".
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Synth.hpp"

// The voices one note is made of, given its pitch (0 for a drum hit), how long it is
// held and its velocity (0 to 1).
using Instrument = std::function<std::vector<Voice>(float hz, float heldSeconds, float velocity)>;

struct Track {
    Instrument instrument;
    float gain = 1.0f;
    float pan = 0.0f;               // -1 left to +1 right
    float echoSend = 0.0f;          // share of the track sent to the echo
    std::vector<std::string> bars;  // pattern entry per bar; "" is a silent bar
};

struct Song {
    int stepsPerBar = 16;
    int samplesPerStep = 0;  // whole samples, so every bar has exactly the same length
    std::map<std::string, std::string> patterns;
    std::vector<Track> tracks;
    int echoSteps = 3;  // ping-pong echo delay
    float echoFeedback = 0.35f;
    float drive = 0.0f;  // > 0: soft saturation of the mix, which tames drum peaks
};

struct StereoSamples {
    Samples left;
    Samples right;
};

// The number of bars the song's longest track plays.
int BarCount(const Song& song);
// Renders the song as a seamless loop of BarCount bars, levelled to the given peak.
StereoSamples RenderSongLoop(const Song& song, float peak);

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb2".
float NoteFrequency(const std::string& name);

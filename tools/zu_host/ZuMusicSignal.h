#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace zu::host
{

/** A music-like test signal: a repeating sequence of notes, each made of a few
    harmonically related partials under an attack and decay envelope, slightly
    different on every channel (so that a swapped or copied channel shows).

    Every sample is a pure function of its channel and absolute sample index,
    so a test can compute again exactly what went into a plug-in at any
    position (0 before index 0). Any thread may use a const object.
*/
class MusicSignal
{
public:
    struct Settings
    {
        std::vector<double> noteFrequencies; ///< Hz, played in turn and repeated
        std::vector<double> partialLevels; ///< level of partial 1, 2, 3 ... relative to the note's level
        double noteSeconds = 0.25; ///< distance between two note starts
        double attackSeconds = 0.005; ///< linear rise at the start of a note
        double decayPerSecond = 4.0; ///< exponential decay rate after the attack
        float level = 0.25f; ///< peak level of one note with all partials in phase (two may overlap)
    };

    MusicSignal (double sampleRate, Settings settings);

    /** Pivlo's track in the demo: an arpeggio in A minor with six bright partials. */
    static MusicSignal arpeggio (double sampleRate);

    /** Brixel's own track in the demo: a slower bass line with odd partials (a hollow, clarinet-like tone). */
    static MusicSignal bassLine (double sampleRate);

    /** One sample of one channel; 0 before index 0. */
    float getSample (int channel, juce::int64 index) const;

    /** Fills every channel of the buffer with the samples from startIndex on. */
    void render (juce::AudioBuffer<float>& buffer, juce::int64 startIndex) const;

private:
    double noteSample (juce::int64 note, int channel, double secondsIntoNote) const;

    double m_sampleRate;
    Settings m_settings;
    juce::int64 m_noteLength;
};

} // namespace zu::host

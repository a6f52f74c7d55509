#include "ZuMusicSignal.h"

#include <cmath>

namespace zu::host
{

MusicSignal::MusicSignal (double sampleRate, Settings settings)
    : m_sampleRate (sampleRate),
      m_settings (std::move (settings)),
      m_noteLength (juce::jmax ((juce::int64) 1, (juce::int64) std::llround (m_settings.noteSeconds * sampleRate)))
{
    jassert (sampleRate > 0.0 && ! m_settings.noteFrequencies.empty());
}

MusicSignal MusicSignal::arpeggio (double sampleRate)
{
    Settings s;
    // A3 C4 E4 A4 E4 C4
    s.noteFrequencies = { 220.0, 261.63, 329.63, 440.0, 329.63, 261.63 };
    s.partialLevels = { 1.0, 0.5, 0.33, 0.25, 0.2, 0.16 };
    s.noteSeconds = 0.25;
    s.attackSeconds = 0.004;
    s.decayPerSecond = 5.0;
    s.level = 0.3f;
    return { sampleRate, std::move (s) };
}

MusicSignal MusicSignal::bassLine (double sampleRate)
{
    Settings s;
    // A2 A2 F2 G2
    s.noteFrequencies = { 110.0, 110.0, 87.31, 98.0 };
    s.partialLevels = { 1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14 };
    s.noteSeconds = 0.5;
    s.attackSeconds = 0.02;
    s.decayPerSecond = 2.0;
    s.level = 0.35f;
    return { sampleRate, std::move (s) };
}

float MusicSignal::getSample (int channel, juce::int64 index) const
{
    if (index < 0)
        return 0.0f;

    // A note rings on through the next one and fades out before the one after,
    // so the signal has no step anywhere.
    const auto currentNote = index / m_noteLength;
    double sum = 0.0;
    for (auto note = juce::jmax ((juce::int64) 0, currentNote - 1); note <= currentNote; ++note)
        sum += noteSample (note, channel, (double) (index - note * m_noteLength) / m_sampleRate);

    return (float) ((double) m_settings.level * sum);
}

double MusicSignal::noteSample (juce::int64 note, int channel, double t) const
{
    const double life = 2.0 * (double) m_noteLength / m_sampleRate;
    const double release = juce::jmin (0.05, 0.5 * life);
    if (t < 0.0 || t >= life)
        return 0.0;

    double envelope = t < m_settings.attackSeconds
                          ? t / m_settings.attackSeconds
                          : std::exp (-m_settings.decayPerSecond * (t - m_settings.attackSeconds));
    if (t > life - release)
        envelope *= 0.5 * (1.0 + std::cos (juce::MathConstants<double>::pi * (t - (life - release)) / release));

    const auto frequency = m_settings.noteFrequencies[(size_t) (note % (juce::int64) m_settings.noteFrequencies.size())];

    // Each channel starts its partials at other phases: the same tone, not the same samples.
    double sum = 0.0, norm = 0.0;
    for (size_t p = 0; p < m_settings.partialLevels.size(); ++p)
    {
        const double harmonic = (double) (p + 1);
        const double phase = 0.7 * (double) channel * harmonic;
        sum += m_settings.partialLevels[p] * std::sin (juce::MathConstants<double>::twoPi * frequency * harmonic * t + phase);
        norm += m_settings.partialLevels[p];
    }

    return envelope * sum / juce::jmax (norm, 1.0e-9);
}

void MusicSignal::render (juce::AudioBuffer<float>& buffer, juce::int64 startIndex) const
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = getSample (ch, startIndex + i);
    }
}

} // namespace zu::host

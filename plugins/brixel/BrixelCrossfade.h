#pragma once

/** The 40 ms crossfade between A and B.

    The state is one position between A (0) and B (the length), moved by one
    step per sample towards the side that should play, so that:
    - a fade from A to B at 48 kHz takes 1920 samples (1764 at 44.1 kHz):
      sample j of the fade weighs A by (length - j) / length and B by j / length;
    - a reversal in the middle of a fade turns back from the gains reached,
      at the same speed, with no jump;
    - asking again for the side already playing changes nothing.

    Gains are exact integer ratios at block boundaries and linear ramps in
    between. Audio thread only (setSampleRate before processing starts).
*/
class BrixelCrossfade
{
public:
    static constexpr int durationMs = 40;

    /** The length becomes (int) sampleRate x 40 / 1000 samples (at least 1);
        a fade under way keeps its proportion. */
    void setSampleRate (double sampleRate) noexcept;

    int getLength() const noexcept { return m_length; }
    int getPosition() const noexcept { return m_position; }

    /** The gains of the next sample. */
    float getGainA() const noexcept { return (float) (m_length - m_position) / (float) m_length; }
    float getGainB() const noexcept { return (float) m_position / (float) m_length; }

    /** True while the position has not reached the side asked for. */
    bool isRunning (bool towardsB) const noexcept { return m_position != (towardsB ? m_length : 0); }

    /** Puts the position on one side at once. */
    void jumpTo (bool b) noexcept { m_position = b ? m_length : 0; }

    /** Mixes one block: a (in: A, out: the result) and b hold the same channel
        count; the position moves towards B when towardsB, else towards A.
        Past the end of a fade the block is pure A or pure B. */
    void process (float* const* a, const float* const* b, int numChannels, int numSamples, bool towardsB) noexcept;

private:
    int m_length = 1;
    int m_position = 0;
};

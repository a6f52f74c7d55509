#pragma once

/** The ten sizes of the FFT engine, N = 2^L for L = 8 to 17 (256 to 131072
    points), and the table sizes that follow from L.

    Threads: constants only; any thread.
*/
struct FftSize
{
    static constexpr int minLog2 = 8;
    static constexpr int maxLog2 = 17;
    static constexpr int count = maxLog2 - minLog2 + 1;

    /** Largest block whose twiddles come from the cosine table; bigger blocks
        turn with the rotation oscillators. */
    static constexpr int maxTableBlock = 4096;

    static constexpr bool isValidLog2 (int log2Size) noexcept { return log2Size >= minLog2 && log2Size <= maxLog2; }

    /** L for one of the ten sizes, -1 for any other count. */
    static constexpr int log2Of (int numPoints) noexcept
    {
        for (int l = minLog2; l <= maxLog2; ++l)
            if (numPoints == (1 << l))
                return l;

        return -1;
    }

    /** T: entries of the cosine table, a quarter period of tablePeriod(). */
    static constexpr int tableCount (int log2Size) noexcept { return tablePeriod (log2Size) / 4; }

    /** M: the period that the cosine table divides. */
    static constexpr int tablePeriod (int log2Size) noexcept { return (1 << log2Size) < maxTableBlock ? (1 << log2Size) : maxTableBlock; }

    /** E: rotation oscillators, one per stage above maxTableBlock (and one idle
        entry for the sizes that have none). */
    static constexpr int oscillatorCount (int log2Size) noexcept { return log2Size > 12 ? log2Size - 12 : 1; }
};

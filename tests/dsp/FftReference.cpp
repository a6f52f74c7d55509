/*
 * Forward and inverse real FFTs written one stage at a time, so the product's transforms can be
 * compared with them bit for bit. Twiddle supplies the cosine and sine pair for each butterfly
 * index of one stage. It reads the shared cosine table while the stage's blocks span at most 4096
 * points, and otherwise rotates that stage's oscillator, which it resets at each block. Both
 * directions alternate between the output and the plan's work buffer. The starting buffer is
 * chosen by the parity of L, so the last pass writes the caller's output.
 */
#include "FftReference.h"

#include <utility>

namespace zu::test
{
namespace
{
// One multiplier serves as both the cosine and the sine in the butterflies of stage 3 and of its
// inverse.
constexpr double h = 0.7071067811865476;

/** The twiddle source of one stage: the table, or the stage's oscillator
    reset at every block and turned before every index. */
struct Twiddle
{
    int log2Size;
    int stage;
    const double* cosTable;
    FftOscillator<double>* oscillators;

    // Stage s works on blocks of 4q = 2^s points. Stage 4 has q = 4.
    int quarter() const { return 1 << (stage - 2); }
    // Stages up to 12 read the table; stage 13 and above use oscillators.
    bool fromTable() const { return (1 << stage) <= 4096; }

    void startBlock()
    {
        if (! fromTable())
        {
            // Oscillator 0 belongs to stage 13. Resetting to angle zero at each block makes every
            // block start from the same angle, whatever the block before left behind.
            oscillators[stage - 13].cos = 1.0;
            oscillators[stage - 13].sin = 0.0;
        }
    }

    /** The pair of index i (called for i = 1, 2, ... in order). */
    std::pair<double, double> next (int i)
    {
        if (fromTable())
        {
            // The stride maps index i of this stage onto the table. With a table of T entries the
            // stride is 4T / 2^s, so T = 64 at stage 8 gives a stride of 1.
            const int t = 4 * FftSize::tableCount (log2Size) / (1 << stage);
            // The mirrored entry at quarter - i serves as the sine, because cos(π/2 - θ) = sin θ.
            return { cosTable[i * t], cosTable[(quarter() - i) * t] };
        }

        auto& o = oscillators[stage - 13];
        // One rotation by the step angle. After the calls for 1 … i the pair is at i steps, which
        // only holds if the calls run in that order.
        const double c = o.cos * o.stepCos - o.sin * o.stepSin;
        const double s = o.cos * o.stepSin + o.sin * o.stepCos;
        o.cos = c;
        o.sin = s;
        return { c, s };
    }
};
} // namespace

void referenceForward (int log2Size, double* work, const std::int32_t* bitReverse, const double* cosTable, FftOscillator<double>* oscillators, double* spectrum, const double* x)
{
    const int n = 1 << log2Size;
    // Stages 1 to 3 and then stages 4 to L make L - 1 passes with L - 2 swaps. An even L therefore
    // starts in the spectrum and ends there, and an odd L starts in the work buffer and also ends
    // in the spectrum.
    double* dst = log2Size % 2 == 0 ? spectrum : work;
    double* src = dst == spectrum ? work : spectrum;

    // Each of the n/4 groups takes four inputs a quarter of the length apart, starting at the
    // bit-reversed offset r, and writes four outputs side by side at 4i.
    for (int i = 0; i < n / 4; ++i)
    {
        const int r = bitReverse[i];
        const int c = 4 * i;
        const double a = x[r];
        const double b = x[r + n / 2];
        const double e = x[r + n / 4];
        const double f = x[r + 3 * n / 4];
        dst[c + 1] = a - b;
        dst[c + 3] = e - f;
        dst[c] = (a + b) + (e + f);
        dst[c + 2] = (a + b) - (e + f);
    }

    // From here src holds the gathered four-point results.
    std::swap (src, dst);
    for (int c = 0; c < n; c += 8)
    {
        dst[c] = src[c] + src[c + 4];
        dst[c + 4] = src[c] - src[c + 4];
        dst[c + 2] = src[c + 2];
        dst[c + 6] = src[c + 6];
        const double v = (src[c + 5] - src[c + 7]) * h;
        dst[c + 1] = src[c + 1] + v;
        dst[c + 3] = src[c + 1] - v;
        const double w = (src[c + 5] + src[c + 7]) * h;
        dst[c + 5] = w + src[c + 3];
        dst[c + 7] = w - src[c + 3];
    }

    // Each stage first swaps, so it reads the previous stage's output and overwrites the older
    // buffer.
    for (int s = 4; s <= log2Size; ++s)
    {
        std::swap (src, dst);
        Twiddle twiddle { log2Size, s, cosTable, oscillators };
        const int q = twiddle.quarter();

        for (int c = 0; c < n; c += 4 * q)
        {
            // Indices 0 and q of each block need no twiddle. Only the first is combined with its
            // partner; the quarter points are copied.
            dst[c] = src[c] + src[c + 2 * q];
            dst[c + 2 * q] = src[c] - src[c + 2 * q];
            dst[c + q] = src[c + q];
            dst[c + 3 * q] = src[c + 3 * q];

            twiddle.startBlock();
            for (int i = 1; i < q; ++i)
            {
                // Index i and its mirror 2q - i are written from the same twiddle pair, so each
                // block fills all 4q outputs.
                const auto [co, si] = twiddle.next (i);
                const double v = src[c + 2 * q + i] * co - src[c + 3 * q + i] * si;
                dst[c + i] = src[c + i] + v;
                dst[c + 2 * q - i] = src[c + i] - v;
                const double w = src[c + 2 * q + i] * si + src[c + 3 * q + i] * co;
                dst[c + 2 * q + i] = w + src[c + q + i];
                dst[c + 4 * q - i] = w - src[c + q + i];
            }
        }
    }
}

void referenceInverse (int log2Size, double* work, const std::int32_t* bitReverse, const double* cosTable, FftOscillator<double>* oscillators, const double* spectrum, double* x)
{
    const int n = 1 << log2Size;
    // Stage L reads the spectrum and never writes it. The parity makes stage 3 always write the
    // work buffer, so the final scatter reads work and writes x without overlap.
    double* dst = log2Size % 2 == 0 ? x : work;
    const double* src = spectrum;

    for (int s = log2Size; s >= 4; --s)
    {
        Twiddle twiddle { log2Size, s, cosTable, oscillators };
        const int q = twiddle.quarter();

        for (int c = 0; c < n; c += 4 * q)
        {
            dst[c] = src[c] + src[c + 2 * q];
            dst[c + 2 * q] = src[c] - src[c + 2 * q];
            // The quarter points have no partner inside the block, so they are only doubled.
            dst[c + q] = 2.0 * src[c + q];
            dst[c + 3 * q] = 2.0 * src[c + 3 * q];

            twiddle.startBlock();
            for (int i = 1; i < q; ++i)
            {
                dst[c + i] = src[c + i] + src[c + 2 * q - i];
                dst[c + q + i] = src[c + 2 * q + i] - src[c + 4 * q - i];
                // The twiddle comes after the sums and differences, which need no rotation.
                const auto [co, si] = twiddle.next (i);
                const double u = src[c + i] - src[c + 2 * q - i];
                const double w = src[c + 2 * q + i] + src[c + 4 * q - i];
                dst[c + 2 * q + i] = u * co + w * si;
                dst[c + 3 * q + i] = w * co - u * si;
            }
        }

        // The next stage reads what this one wrote, and the destination switches to the other
        // buffer.
        src = dst;
        dst = dst == x ? work : x;
    }

    // The inverse of stage 3, using the same multiplier as the forward pass.
    for (int c = 0; c < n; c += 8)
    {
        dst[c] = src[c] + src[c + 4];
        dst[c + 4] = src[c] - src[c + 4];
        dst[c + 2] = 2.0 * src[c + 2];
        dst[c + 6] = 2.0 * src[c + 6];
        dst[c + 1] = src[c + 1] + src[c + 3];
        dst[c + 3] = src[c + 5] - src[c + 7];
        const double u = src[c + 1] - src[c + 3];
        const double w = src[c + 5] + src[c + 7];
        dst[c + 5] = (u + w) * h;
        dst[c + 7] = (w - u) * h;
    }

    // The stage 3 output in the work buffer is scattered back to the bit-reversed positions of x.
    src = dst;
    for (int i = 0; i < n / 4; ++i)
    {
        const int c = 4 * i;
        const int r = bitReverse[i];
        const double p = src[c] + src[c + 2];
        const double q = src[c] - src[c + 2];
        const double a = 2.0 * src[c + 1];
        const double b = 2.0 * src[c + 3];
        x[r] = p + a;
        x[r + n / 2] = p - a;
        x[r + n / 4] = q + b;
        x[r + 3 * n / 4] = q - b;
    }
}

} // namespace zu::test

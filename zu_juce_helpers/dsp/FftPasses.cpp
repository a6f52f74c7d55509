#include "dsp/FftPasses.h"

#include <cstring>
#include <utility>

// With GCC, each step is built for the x86-64 baseline and for AVX2, and the
// loader picks one (function multiversioning). Both do the same IEEE double
// arithmetic in the same order, without contraction, so both give the same
// bits. Clang 14 (the sanitizer builds) gets the baseline only: its
// multiversioned functions cannot be called from another translation unit.
// ZU_FFT_BASELINE_ONLY builds the baseline alone, for the tests.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(ZU_FFT_BASELINE_ONLY)
#define ZU_FFT_TARGET_CLONES __attribute__ ((target_clones ("avx2", "default")))
#else
#define ZU_FFT_TARGET_CLONES
#endif

// Compilers warn that 32-byte vectors pass differently with and without AVX;
// the helpers that take them are always inlined, so no call passes one.
#pragma GCC diagnostic ignored "-Wpsabi"

// The helpers below are inlined into each clone, so that they are compiled
// for the clone's instruction set.
#define ZU_FFT_INLINE inline __attribute__ ((always_inline))

namespace zu::detail
{
namespace
{
// Four doubles, four consecutive indices (two SSE2 halves in the baseline
// clone, one AVX register in the AVX2 clone).
using Vec = double __attribute__ ((vector_size (32)));

ZU_FFT_INLINE Vec load (const double* p) noexcept
{
    Vec v;
    std::memcpy (&v, p, sizeof (Vec));
    return v;
}

ZU_FFT_INLINE void store (double* p, Vec v) noexcept { std::memcpy (p, &v, sizeof (Vec)); }

ZU_FFT_INLINE Vec reversed (Vec v) noexcept { return __builtin_shufflevector (v, v, 3, 2, 1, 0); }

/** Lanes 0 to 3 into p[3], p[2], p[1], p[0]: four mirrored indices. */
ZU_FFT_INLINE void storeReversed (double* p, Vec v) noexcept { store (p, reversed (v)); }
ZU_FFT_INLINE Vec loadReversed (const double* p) noexcept { return reversed (load (p)); }

ZU_FFT_INLINE Vec splat (double x) noexcept { return Vec { x, x, x, x }; }

/** 4 x 4 transpose: row j of the result holds lane j of a, b, c and d. */
ZU_FFT_INLINE void transpose (Vec& a, Vec& b, Vec& c, Vec& d) noexcept
{
    const Vec ab0 = __builtin_shufflevector (a, b, 0, 4, 2, 6);
    const Vec ab1 = __builtin_shufflevector (a, b, 1, 5, 3, 7);
    const Vec cd0 = __builtin_shufflevector (c, d, 0, 4, 2, 6);
    const Vec cd1 = __builtin_shufflevector (c, d, 1, 5, 3, 7);
    a = __builtin_shufflevector (ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector (ab1, cd1, 0, 1, 4, 5);
    c = __builtin_shufflevector (ab0, cd0, 2, 3, 6, 7);
    d = __builtin_shufflevector (ab1, cd1, 2, 3, 6, 7);
}

// sqrt (1/2): the twiddle of stage 3, whose cosine and sine are equal.
constexpr double h = 0.7071067811865476;

// The 16 samples of the block whose bit-reversed start is r are x[r + m N/16];
// its four groups of stages 1 and 2 start at m = 0, 2, 1 and 3.
constexpr int groupStart[4] = { 0, 2, 1, 3 };

//==============================================================================
/** Forward stages 1 to 4 of four blocks, lane j holding block j: y[k] is entry
    k of each block, from x[m], sample m of each block. */
ZU_FFT_INLINE void forwardSixteen (Vec* y, const Vec* x, const double* stage4) noexcept
{
    Vec g[4][4];
    for (int k = 0; k < 4; ++k)
    {
        const int m = groupStart[k];
        const Vec a = x[m], b = x[m + 8], e = x[m + 4], f = x[m + 12];
        g[k][1] = a - b;
        g[k][3] = e - f;
        g[k][0] = (a + b) + (e + f);
        g[k][2] = (a + b) - (e + f);
    }

    Vec e[8], o[8];
    for (int k = 0; k < 2; ++k)
    {
        const Vec* lo = g[2 * k];
        const Vec* hi = g[2 * k + 1];
        Vec* out = k == 0 ? e : o;
        out[0] = lo[0] + hi[0];
        out[4] = lo[0] - hi[0];
        out[2] = lo[2];
        out[6] = hi[2];
        const Vec v = (hi[1] - hi[3]) * h;
        out[1] = lo[1] + v;
        out[3] = lo[1] - v;
        const Vec w = (hi[1] + hi[3]) * h;
        out[5] = w + lo[3];
        out[7] = w - lo[3];
    }

    y[0] = e[0] + o[0];
    y[8] = e[0] - o[0];
    y[4] = e[4];
    y[12] = o[4];
    for (int i = 1; i < 4; ++i)
    {
        const Vec co = splat (stage4[i]), si = splat (stage4[4 + i]);
        const Vec v = o[i] * co - o[4 + i] * si;
        y[i] = e[i] + v;
        y[8 - i] = e[i] - v;
        const Vec w = o[i] * si + o[4 + i] * co;
        y[8 + i] = w + e[4 + i];
        y[16 - i] = w - e[4 + i];
    }
}

/** Inverse stages 4 to 1 of four blocks: x[m] sample m of each, from y[k]. */
ZU_FFT_INLINE void inverseSixteen (Vec* x, const Vec* y, const double* stage4) noexcept
{
    Vec e[8], o[8];
    e[0] = y[0] + y[8];
    o[0] = y[0] - y[8];
    e[4] = 2.0 * y[4];
    o[4] = 2.0 * y[12];
    for (int i = 1; i < 4; ++i)
    {
        const Vec co = splat (stage4[i]), si = splat (stage4[4 + i]);
        e[i] = y[i] + y[8 - i];
        e[4 + i] = y[8 + i] - y[16 - i];
        const Vec u = y[i] - y[8 - i];
        const Vec w = y[8 + i] + y[16 - i];
        o[i] = u * co + w * si;
        o[4 + i] = w * co - u * si;
    }

    Vec g[4][4];
    for (int k = 0; k < 2; ++k)
    {
        const Vec* in = k == 0 ? e : o;
        Vec* lo = g[2 * k];
        Vec* hi = g[2 * k + 1];
        lo[0] = in[0] + in[4];
        hi[0] = in[0] - in[4];
        lo[2] = 2.0 * in[2];
        hi[2] = 2.0 * in[6];
        lo[1] = in[1] + in[3];
        lo[3] = in[5] - in[7];
        const Vec u = in[1] - in[3];
        const Vec w = in[5] + in[7];
        hi[1] = (u + w) * h;
        hi[3] = (w - u) * h;
    }

    for (int k = 0; k < 4; ++k)
    {
        const int m = groupStart[k];
        const Vec p = g[k][0] + g[k][2];
        const Vec q = g[k][0] - g[k][2];
        const Vec a = 2.0 * g[k][1];
        const Vec b = 2.0 * g[k][3];
        x[m] = p + a;
        x[m + 8] = p - a;
        x[m + 4] = q + b;
        x[m + 12] = q - b;
    }
}

//==============================================================================
// The steps below work in place as well as from one array into another: each
// computes indices i ... i + 3 and, together, their mirror indices, which read
// exactly the entries that the pair writes; all loads come before the stores.

/** Forward stage 5 (Q = 8) of one 32-value block at indices i ... i + 3: the
    four vectors to store at i, 16 - i (reversed), 16 + i, 32 - i (reversed). */
struct Stage5Out
{
    Vec low, lowMirror, high, highMirror;
};

ZU_FFT_INLINE Stage5Out forwardStage5 (const double* in, const double* pairs, int i) noexcept
{
    const Vec co = load (pairs + i), si = load (pairs + 8 + i);
    const Vec e = load (in + i), eSine = load (in + 8 + i);
    const Vec o = load (in + 16 + i), oSine = load (in + 24 + i);
    const Vec v = o * co - oSine * si;
    const Vec w = o * si + oSine * co;
    return { e + v, e - v, w + eSine, w - eSine };
}

ZU_FFT_INLINE void storeForwardStage5 (double* out, const Stage5Out& r, int i) noexcept
{
    store (out + i, r.low);
    storeReversed (out + 16 - i - 3, r.lowMirror);
    store (out + 16 + i, r.high);
    storeReversed (out + 32 - i - 3, r.highMirror);
}

/** Inverse stage 5 at i ... i + 3: the vectors to store at i, 8 + i, 16 + i, 24 + i. */
ZU_FFT_INLINE Stage5Out inverseStage5 (const double* in, const double* pairs, int i) noexcept
{
    const Vec co = load (pairs + i), si = load (pairs + 8 + i);
    const Vec low = load (in + i), lowMirror = loadReversed (in + 16 - i - 3);
    const Vec high = load (in + 16 + i), highMirror = loadReversed (in + 32 - i - 3);
    const Vec u = low - lowMirror;
    const Vec w = high + highMirror;
    return { low + lowMirror, high - highMirror, u * co + w * si, w * co - u * si };
}

ZU_FFT_INLINE void storeInverseStage5 (double* out, const Stage5Out& r, int i) noexcept
{
    store (out + i, r.low);
    store (out + 8 + i, r.lowMirror);
    store (out + 16 + i, r.high);
    store (out + 24 + i, r.highMirror);
}

//==============================================================================
/** Stage s + 1's pairs 2Q - i ... 2Q - i - 3, given its pairs i ... i + 3:
    from the table, the same entries swapped; from an oscillator, the pass's
    own arrays (FftTwiddles::Pass). */
template <int Q>
ZU_FFT_INLINE std::pair<Vec, Vec> mirroredPairs (const double* tw, int i, Vec c2, Vec s2) noexcept
{
    if constexpr (FftTwiddles::isTablePass (Q))
        return { s2, c2 };
    else
        return { load (tw + 4 * Q + i), load (tw + 5 * Q + i) };
}

/** The eight vectors that one step of a two-stage pass stores. */
struct PassOut
{
    Vec v[8];
};

/** Forward stages s and s + 1 at indices i ... i + 3 of one block: in holds
    the four input blocks of 2Q (E's halves at 0 and 2Q, O's at 4Q and 6Q),
    tw the pass's twiddle arrays. The results go to i, 4Q - i, 4Q + i, 8Q - i,
    2Q - i, 2Q + i, 6Q - i and 6Q + i of the output block. */
template <int Q>
ZU_FFT_INLINE PassOut forwardStep (const double* in, const double* tw, int i) noexcept
{
    const Vec c1 = load (tw + i), s1 = load (tw + Q + i);

    // Stage s, index i, of E and of O: their entries i, 2Q - i, 2Q + i and 4Q - i.
    const Vec e0 = load (in + i), e0Sine = load (in + Q + i);
    const Vec e1 = load (in + 2 * Q + i), e1Sine = load (in + 3 * Q + i);
    const Vec ve = e1 * c1 - e1Sine * s1;
    const Vec eLow = e0 + ve;
    const Vec eLowMirror = e0 - ve;
    const Vec we = e1 * s1 + e1Sine * c1;
    const Vec eHigh = we + e0Sine;
    const Vec eHighMirror = we - e0Sine;

    const Vec o0 = load (in + 4 * Q + i), o0Sine = load (in + 5 * Q + i);
    const Vec o1 = load (in + 6 * Q + i), o1Sine = load (in + 7 * Q + i);
    const Vec vo = o1 * c1 - o1Sine * s1;
    const Vec oLow = o0 + vo;
    const Vec oLowMirror = o0 - vo;
    const Vec wo = o1 * s1 + o1Sine * c1;
    const Vec oHigh = wo + o0Sine;
    const Vec oHighMirror = wo - o0Sine;

    // Stage s + 1, index i.
    const Vec c2 = load (tw + 2 * Q + i), s2 = load (tw + 3 * Q + i);
    const Vec v = oLow * c2 - oHigh * s2;
    const Vec w = oLow * s2 + oHigh * c2;

    // Stage s + 1, index 2Q - i, lane by lane.
    const auto [c3, s3] = mirroredPairs<Q> (tw, i, c2, s2);
    const Vec vm = oLowMirror * c3 - oHighMirror * s3;
    const Vec wm = oLowMirror * s3 + oHighMirror * c3;

    return { { eLow + v, eLow - v, w + eHigh, w - eHigh, eLowMirror + vm, eLowMirror - vm, wm + eHighMirror, wm - eHighMirror } };
}

template <int Q>
ZU_FFT_INLINE void storeForwardStep (double* out, const PassOut& r, int i) noexcept
{
    store (out + i, r.v[0]);
    storeReversed (out + 4 * Q - i - 3, r.v[1]);
    store (out + 4 * Q + i, r.v[2]);
    storeReversed (out + 8 * Q - i - 3, r.v[3]);
    storeReversed (out + 2 * Q - i - 3, r.v[4]);
    store (out + 2 * Q + i, r.v[5]);
    storeReversed (out + 6 * Q - i - 3, r.v[6]);
    store (out + 6 * Q + i, r.v[7]);
}

template <int Q>
ZU_FFT_INLINE void forwardPassBlocks (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    static_assert (Q >= 8);

    for (int block = 0; block < numBlocks; ++block)
    {
        const double* in = src + (size_t) block * 8 * Q;
        double* out = dst + (size_t) block * 8 * Q;

        {
            // Index 0 of both stages, and index Q of stage s + 1, whose inputs
            // stage s only copies.
            const double e0 = in[0], e0Mid = in[Q], e1 = in[2 * Q], e1Mid = in[3 * Q];
            const double o0 = in[4 * Q], o0Mid = in[5 * Q], o1 = in[6 * Q], o1Mid = in[7 * Q];
            const double e = e0 + e1;
            const double o = o0 + o1;
            const double v = o0Mid * pass.cMid - o1Mid * pass.sMid;
            const double w = o0Mid * pass.sMid + o1Mid * pass.cMid;
            out[0] = e + o;
            out[4 * Q] = e - o;
            out[2 * Q] = e0 - e1;
            out[6 * Q] = o0 - o1;
            out[Q] = e0Mid + v;
            out[3 * Q] = e0Mid - v;
            out[5 * Q] = w + e1Mid;
            out[7 * Q] = w - e1Mid;
        }

        // Indices i ... i + 3 with their mirrors Q - i - 3 ... Q - i; the two
        // meet at Q/2, which both compute alike.
        for (int i = 1; i <= Q / 2 - 3; i += 4)
        {
            const auto low = forwardStep<Q> (in, pass.values, i);
            const auto high = forwardStep<Q> (in, pass.values, Q - i - 3);
            storeForwardStep<Q> (out, low, i);
            storeForwardStep<Q> (out, high, Q - i - 3);
        }
    }
}

/** Inverse stages s + 1 and s at indices i ... i + 3 of one block: the results
    go to kQ + i for k = 0 ... 7. */
template <int Q>
ZU_FFT_INLINE PassOut inverseStep (const double* in, const double* tw, int i) noexcept
{
    // Stage s + 1, index i: E's entries i and 2Q + i, O's i and 2Q + i.
    const Vec c2 = load (tw + 2 * Q + i), s2 = load (tw + 3 * Q + i);
    const Vec a = load (in + i), aMirror = loadReversed (in + 4 * Q - i - 3);
    const Vec b = load (in + 4 * Q + i), bMirror = loadReversed (in + 8 * Q - i - 3);
    const Vec eLow = a + aMirror;
    const Vec eHigh = b - bMirror;
    const Vec u = a - aMirror;
    const Vec w = b + bMirror;
    const Vec oLow = u * c2 + w * s2;
    const Vec oHigh = w * c2 - u * s2;

    // Stage s + 1, index 2Q - i: entries 2Q - i and 4Q - i.
    const auto [c3, s3] = mirroredPairs<Q> (tw, i, c2, s2);
    const Vec am = loadReversed (in + 2 * Q - i - 3), amMirror = load (in + 2 * Q + i);
    const Vec bm = loadReversed (in + 6 * Q - i - 3), bmMirror = load (in + 6 * Q + i);
    const Vec eLowMirror = am + amMirror;
    const Vec eHighMirror = bm - bmMirror;
    const Vec um = am - amMirror;
    const Vec wm = bm + bmMirror;
    const Vec oLowMirror = um * c3 + wm * s3;
    const Vec oHighMirror = wm * c3 - um * s3;

    // Stage s, index i, of E and of O.
    const Vec c1 = load (tw + i), s1 = load (tw + Q + i);
    const Vec ue = eLow - eLowMirror;
    const Vec we = eHigh + eHighMirror;
    const Vec uo = oLow - oLowMirror;
    const Vec wo = oHigh + oHighMirror;

    return { { eLow + eLowMirror, eHigh - eHighMirror, ue * c1 + we * s1, we * c1 - ue * s1, oLow + oLowMirror, oHigh - oHighMirror, uo * c1 + wo * s1, wo * c1 - uo * s1 } };
}

template <int Q>
ZU_FFT_INLINE void storeInverseStep (double* out, const PassOut& r, int i) noexcept
{
    for (int k = 0; k < 8; ++k)
        store (out + k * Q + i, r.v[k]);
}

template <int Q>
ZU_FFT_INLINE void inversePassBlocks (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    static_assert (Q >= 8);

    for (int block = 0; block < numBlocks; ++block)
    {
        const double* in = src + (size_t) block * 8 * Q;
        double* out = dst + (size_t) block * 8 * Q;

        {
            // Index 0 of stage s + 1, then of stage s; index Q of stage s + 1,
            // whose results stage s only doubles.
            const double x0 = in[0], x1 = in[Q], x2 = in[2 * Q], x3 = in[3 * Q];
            const double x4 = in[4 * Q], x5 = in[5 * Q], x6 = in[6 * Q], x7 = in[7 * Q];
            const double e = x0 + x4;
            const double o = x0 - x4;
            const double eMid = 2.0 * x2;
            const double oMid = 2.0 * x6;
            const double u = x1 - x3;
            const double w = x5 + x7;
            out[0] = e + eMid;
            out[2 * Q] = e - eMid;
            out[4 * Q] = o + oMid;
            out[6 * Q] = o - oMid;
            out[Q] = 2.0 * (x1 + x3);
            out[3 * Q] = 2.0 * (x5 - x7);
            out[5 * Q] = 2.0 * (u * pass.cMid + w * pass.sMid);
            out[7 * Q] = 2.0 * (w * pass.cMid - u * pass.sMid);
        }

        for (int i = 1; i <= Q / 2 - 3; i += 4)
        {
            const auto low = inverseStep<Q> (in, pass.values, i);
            const auto high = inverseStep<Q> (in, pass.values, Q - i - 3);
            storeInverseStep<Q> (out, low, i);
            storeInverseStep<Q> (out, high, Q - i - 3);
        }
    }
}
//==============================================================================
// The gather and scatter work on four blocks of 16 at a time whose bit-reversed
// starts r ... r + 3 are consecutive, so that each of their 16 sample rows
// x[r + m N/16 ...] loads or stores as one vector. They go in pairs r, r + 4,
// the pairs in the order r = 8 rev (t), t = 0, 1, ... (rev over L - 7 bits,
// bitReverse[32 t]), so that each of the pair's eight rows of blocks advances
// by one block per t.

/** Whether to move the two runs' rows as whole cache lines: when the rows lie
    4 KB or more apart they share cache sets, and a half line would be evicted
    before its other half is used. */
constexpr bool wholeLinesPay (int numPoints) { return numPoints / 16 * (int) sizeof (double) >= 4096; }

template <bool WholeLines>
ZU_FFT_INLINE void gatherBlocks (double* dst, const double* signal, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    const int sixteenth = numPoints / 16;
    for (int t = 0; t < numPoints / 128; ++t)
    {
        const int r = 8 * bitReverse[32 * t];
        Vec x[2][16];
        if constexpr (WholeLines)
        {
            for (int m = 0; m < 16; ++m)
            {
                x[0][m] = load (signal + r + m * sixteenth);
                x[1][m] = load (signal + r + 4 + m * sixteenth);
            }
        }

        for (int half = 0; half < 2; ++half)
        {
            if constexpr (! WholeLines)
                for (int m = 0; m < 16; ++m)
                    x[half][m] = load (signal + r + 4 * half + m * sixteenth);

            Vec y[16];
            forwardSixteen (y, x[half], twiddles.getStage4());

            // The block of start r + j: bitReverse[4 (r + j)] is r + j reversed over L - 4 bits.
            double* blocks[4];
            for (int j = 0; j < 4; ++j)
                blocks[j] = dst + 16 * bitReverse[4 * (r + 4 * half + j)];

            for (int k = 0; k < 16; k += 4)
            {
                transpose (y[k], y[k + 1], y[k + 2], y[k + 3]);
                for (int j = 0; j < 4; ++j)
                    store (blocks[j] + k, y[k + j]);
            }
        }
    }
}

template <bool WholeLines>
ZU_FFT_INLINE void scatterBlocks (double* signal, const double* src, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    const int sixteenth = numPoints / 16;
    for (int t = 0; t < numPoints / 128; ++t)
    {
        const int r = 8 * bitReverse[32 * t];
        Vec x[2][16];
        for (int half = 0; half < 2; ++half)
        {
            const double* blocks[4];
            for (int j = 0; j < 4; ++j)
                blocks[j] = src + 16 * bitReverse[4 * (r + 4 * half + j)];

            Vec y[16];
            for (int k = 0; k < 16; k += 4)
            {
                for (int j = 0; j < 4; ++j)
                    y[k + j] = load (blocks[j] + k);
                transpose (y[k], y[k + 1], y[k + 2], y[k + 3]);
            }
            inverseSixteen (x[half], y, twiddles.getStage4());

            if constexpr (! WholeLines)
                for (int m = 0; m < 16; ++m)
                    store (signal + r + 4 * half + m * sixteenth, x[half][m]);
        }

        if constexpr (WholeLines)
        {
            for (int m = 0; m < 16; ++m)
            {
                store (signal + r + m * sixteenth, x[0][m]);
                store (signal + r + 4 + m * sixteenth, x[1][m]);
            }
        }
    }
}
} // namespace

//==============================================================================
ZU_FFT_TARGET_CLONES
void fftGather (double* dst, const double* signal, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    if (wholeLinesPay (numPoints))
        gatherBlocks<true> (dst, signal, bitReverse, numPoints, twiddles);
    else
        gatherBlocks<false> (dst, signal, bitReverse, numPoints, twiddles);
}

ZU_FFT_TARGET_CLONES
void fftScatter (double* signal, const double* src, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    if (wholeLinesPay (numPoints))
        scatterBlocks<true> (signal, src, bitReverse, numPoints, twiddles);
    else
        scatterBlocks<false> (signal, src, bitReverse, numPoints, twiddles);
}

ZU_FFT_TARGET_CLONES
void fftForwardStage5 (double* dst, const double* src, const FftTwiddles& twiddles, int numBlocks) noexcept
{
    const double* pairs = twiddles.getStage5();
    for (int block = 0; block < numBlocks; ++block)
    {
        const double* in = src + 32 * block;
        double* out = dst + 32 * block;
        const double e = in[0], eMid = in[8], o = in[16], oMid = in[24];
        const auto low = forwardStage5 (in, pairs, 1);
        const auto high = forwardStage5 (in, pairs, 4);
        out[0] = e + o;
        out[16] = e - o;
        out[8] = eMid;
        out[24] = oMid;
        storeForwardStage5 (out, low, 1);
        storeForwardStage5 (out, high, 4);
    }
}

ZU_FFT_TARGET_CLONES
void fftInverseStage5 (double* dst, const double* src, const FftTwiddles& twiddles, int numBlocks) noexcept
{
    const double* pairs = twiddles.getStage5();
    for (int block = 0; block < numBlocks; ++block)
    {
        const double* in = src + 32 * block;
        double* out = dst + 32 * block;
        const double e = in[0], eMid = in[8], o = in[16], oMid = in[24];
        const auto low = inverseStage5 (in, pairs, 1);
        const auto high = inverseStage5 (in, pairs, 4);
        out[0] = e + o;
        out[16] = e - o;
        out[8] = 2.0 * eMid;
        out[24] = 2.0 * oMid;
        storeInverseStage5 (out, low, 1);
        storeInverseStage5 (out, high, 4);
    }
}

ZU_FFT_TARGET_CLONES
void fftForwardPass (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    // Q known at compile time: every offset in a block is a constant.
    switch (pass.quarter)
    {
        case 8:
            forwardPassBlocks<8> (dst, src, pass, numBlocks);
            break;
        case 16:
            forwardPassBlocks<16> (dst, src, pass, numBlocks);
            break;
        case 32:
            forwardPassBlocks<32> (dst, src, pass, numBlocks);
            break;
        case 64:
            forwardPassBlocks<64> (dst, src, pass, numBlocks);
            break;
        case 128:
            forwardPassBlocks<128> (dst, src, pass, numBlocks);
            break;
        case 256:
            forwardPassBlocks<256> (dst, src, pass, numBlocks);
            break;
        case 512:
            forwardPassBlocks<512> (dst, src, pass, numBlocks);
            break;
        case 1024:
            forwardPassBlocks<1024> (dst, src, pass, numBlocks);
            break;
        case 2048:
            forwardPassBlocks<2048> (dst, src, pass, numBlocks);
            break;
        case 4096:
            forwardPassBlocks<4096> (dst, src, pass, numBlocks);
            break;
        case 8192:
            forwardPassBlocks<8192> (dst, src, pass, numBlocks);
            break;
        case 16384:
            forwardPassBlocks<16384> (dst, src, pass, numBlocks);
            break;
        default:
            break;
    }
}

ZU_FFT_TARGET_CLONES
void fftInversePass (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    switch (pass.quarter)
    {
        case 8:
            inversePassBlocks<8> (dst, src, pass, numBlocks);
            break;
        case 16:
            inversePassBlocks<16> (dst, src, pass, numBlocks);
            break;
        case 32:
            inversePassBlocks<32> (dst, src, pass, numBlocks);
            break;
        case 64:
            inversePassBlocks<64> (dst, src, pass, numBlocks);
            break;
        case 128:
            inversePassBlocks<128> (dst, src, pass, numBlocks);
            break;
        case 256:
            inversePassBlocks<256> (dst, src, pass, numBlocks);
            break;
        case 512:
            inversePassBlocks<512> (dst, src, pass, numBlocks);
            break;
        case 1024:
            inversePassBlocks<1024> (dst, src, pass, numBlocks);
            break;
        case 2048:
            inversePassBlocks<2048> (dst, src, pass, numBlocks);
            break;
        case 4096:
            inversePassBlocks<4096> (dst, src, pass, numBlocks);
            break;
        case 8192:
            inversePassBlocks<8192> (dst, src, pass, numBlocks);
            break;
        case 16384:
            inversePassBlocks<16384> (dst, src, pass, numBlocks);
            break;
        default:
            break;
    }
}

} // namespace zu::detail

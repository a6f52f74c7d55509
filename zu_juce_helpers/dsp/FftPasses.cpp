#include "dsp/FftPasses.h"

#include <cstring>
#include <type_traits>

// Two versions of each step, chosen when the library is loaded (GCC function
// multiversioning): the x86-64 baseline, which works on two doubles at a time
// (SSE2), and AVX2, four at a time. Both do the same IEEE double arithmetic in
// the same order, without contraction, so both give the same bits. Clang 14
// (the sanitizer builds) gets the baseline alone: its multiversioned test
// program crashed at load under ThreadSanitizer. So does ZU_FFT_BASELINE_ONLY,
// for the tests.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && ! defined(ZU_FFT_BASELINE_ONLY)
#define ZU_FFT_AVX2_VERSIONS 1
#define ZU_FFT_BASELINE_VERSION __attribute__ ((target ("default")))
#else
#define ZU_FFT_AVX2_VERSIONS 0
#define ZU_FFT_BASELINE_VERSION
#endif

// Compilers warn that 32-byte vectors pass differently with and without AVX;
// the helpers that take them are always inlined, so no call passes one.
#pragma GCC diagnostic ignored "-Wpsabi"

// The helpers below are inlined into each version, so that they are compiled
// for its instruction set.
#define ZU_FFT_INLINE inline __attribute__ ((always_inline))
#define ZU_FFT_LAMBDA_INLINE __attribute__ ((always_inline))

namespace zu::detail
{
namespace
{
// W doubles, for W consecutive indices or W blocks side by side.
using Vec2 = double __attribute__ ((vector_size (16)));
using Vec4 = double __attribute__ ((vector_size (32)));

template <typename V>
constexpr int lanes = (int) (sizeof (V) / sizeof (double));

template <typename V>
ZU_FFT_INLINE V load (const double* p) noexcept
{
    V v;
    std::memcpy (&v, p, sizeof (V));
    return v;
}

template <typename V>
ZU_FFT_INLINE void store (double* p, V v) noexcept
{
    std::memcpy (p, &v, sizeof (V));
}

template <typename V>
ZU_FFT_INLINE V reversed (V v) noexcept
{
    if constexpr (lanes<V> == 4)
        return __builtin_shufflevector (v, v, 3, 2, 1, 0);
    else
        return __builtin_shufflevector (v, v, 1, 0);
}

/** Lane l from p[-l]: the mirror entries of W consecutive indices. */
template <typename V>
ZU_FFT_INLINE V loadMirrored (const double* p) noexcept
{
    return reversed (load<V> (p - (lanes<V> - 1)));
}

/** Lane l into p[-l]. */
template <typename V>
ZU_FFT_INLINE void storeMirrored (double* p, V v) noexcept
{
    store (p - (lanes<V> - 1), reversed (v));
}

template <typename V>
ZU_FFT_INLINE V splat (double x) noexcept
{
    if constexpr (lanes<V> == 4)
        return V { x, x, x, x };
    else
        return V { x, x };
}

/** W x W transpose of rows[0 ... W - 1]: afterwards rows[j] holds lane j of each. */
template <typename V>
ZU_FFT_INLINE void transpose (V* rows) noexcept
{
    if constexpr (lanes<V> == 4)
    {
        const V ab0 = __builtin_shufflevector (rows[0], rows[1], 0, 4, 2, 6);
        const V ab1 = __builtin_shufflevector (rows[0], rows[1], 1, 5, 3, 7);
        const V cd0 = __builtin_shufflevector (rows[2], rows[3], 0, 4, 2, 6);
        const V cd1 = __builtin_shufflevector (rows[2], rows[3], 1, 5, 3, 7);
        rows[0] = __builtin_shufflevector (ab0, cd0, 0, 1, 4, 5);
        rows[1] = __builtin_shufflevector (ab1, cd1, 0, 1, 4, 5);
        rows[2] = __builtin_shufflevector (ab0, cd0, 2, 3, 6, 7);
        rows[3] = __builtin_shufflevector (ab1, cd1, 2, 3, 6, 7);
    }
    else
    {
        const V a = rows[0], b = rows[1];
        rows[0] = __builtin_shufflevector (a, b, 0, 2);
        rows[1] = __builtin_shufflevector (a, b, 1, 3);
    }
}

// sqrt (1/2): the twiddle of stage 3, whose cosine and sine are equal.
constexpr double h = 0.7071067811865476;

// The 16 samples of the block whose bit-reversed start is r are x[r + m N/16];
// its four groups of stages 1 and 2 start at m = 0, 2, 1 and 3.
constexpr int groupStart[4] = { 0, 2, 1, 3 };

//==============================================================================
/** Forward stages 1 to 4 of W blocks, lane j holding block j: y[k] is entry k
    of each block, from x[m], sample m of each block. */
template <typename V>
ZU_FFT_INLINE void forwardSixteen (V* y, const V* x, const double* stage4) noexcept
{
    V g[4][4];
    for (int k = 0; k < 4; ++k)
    {
        const int m = groupStart[k];
        const V a = x[m], b = x[m + 8], e = x[m + 4], f = x[m + 12];
        g[k][1] = a - b;
        g[k][3] = e - f;
        g[k][0] = (a + b) + (e + f);
        g[k][2] = (a + b) - (e + f);
    }

    V e[8], o[8];
    for (int k = 0; k < 2; ++k)
    {
        const V* lo = g[2 * k];
        const V* hi = g[2 * k + 1];
        V* out = k == 0 ? e : o;
        out[0] = lo[0] + hi[0];
        out[4] = lo[0] - hi[0];
        out[2] = lo[2];
        out[6] = hi[2];
        const V v = (hi[1] - hi[3]) * h;
        out[1] = lo[1] + v;
        out[3] = lo[1] - v;
        const V w = (hi[1] + hi[3]) * h;
        out[5] = w + lo[3];
        out[7] = w - lo[3];
    }

    y[0] = e[0] + o[0];
    y[8] = e[0] - o[0];
    y[4] = e[4];
    y[12] = o[4];
    for (int i = 1; i < 4; ++i)
    {
        const V co = splat<V> (stage4[i]), si = splat<V> (stage4[4 + i]);
        const V v = o[i] * co - o[4 + i] * si;
        y[i] = e[i] + v;
        y[8 - i] = e[i] - v;
        const V w = o[i] * si + o[4 + i] * co;
        y[8 + i] = w + e[4 + i];
        y[16 - i] = w - e[4 + i];
    }
}

/** Inverse stages 4 to 1 of W blocks: x[m] sample m of each, from y[k]. */
template <typename V>
ZU_FFT_INLINE void inverseSixteen (V* x, const V* y, const double* stage4) noexcept
{
    V e[8], o[8];
    e[0] = y[0] + y[8];
    o[0] = y[0] - y[8];
    e[4] = 2.0 * y[4];
    o[4] = 2.0 * y[12];
    for (int i = 1; i < 4; ++i)
    {
        const V co = splat<V> (stage4[i]), si = splat<V> (stage4[4 + i]);
        e[i] = y[i] + y[8 - i];
        e[4 + i] = y[8 + i] - y[16 - i];
        const V u = y[i] - y[8 - i];
        const V w = y[8 + i] + y[16 - i];
        o[i] = u * co + w * si;
        o[4 + i] = w * co - u * si;
    }

    V g[4][4];
    for (int k = 0; k < 2; ++k)
    {
        const V* in = k == 0 ? e : o;
        V* lo = g[2 * k];
        V* hi = g[2 * k + 1];
        lo[0] = in[0] + in[4];
        hi[0] = in[0] - in[4];
        lo[2] = 2.0 * in[2];
        hi[2] = 2.0 * in[6];
        lo[1] = in[1] + in[3];
        lo[3] = in[5] - in[7];
        const V u = in[1] - in[3];
        const V w = in[5] + in[7];
        hi[1] = (u + w) * h;
        hi[3] = (w - u) * h;
    }

    for (int k = 0; k < 4; ++k)
    {
        const int m = groupStart[k];
        const V p = g[k][0] + g[k][2];
        const V q = g[k][0] - g[k][2];
        const V a = 2.0 * g[k][1];
        const V b = 2.0 * g[k][3];
        x[m] = p + a;
        x[m + 8] = p - a;
        x[m + 4] = q + b;
        x[m + 12] = q - b;
    }
}

//==============================================================================
// The gather and scatter work on W blocks of 16 at a time whose bit-reversed
// starts r ... r + W - 1 are consecutive, so that each of their 16 sample rows
// x[r + m N/16 ...] loads or stores as one vector. Runs go in groups of 8/W,
// r = 8 rev (t) + W run, so that a group's rows are whole cache lines, and the
// groups in the order t = 0, 1, ... (rev over L - 7 bits, bitReverse[32 t]),
// so that each row of the group's blocks advances by one block per t.

/** Whether to move a group's rows as whole cache lines: when the rows lie
    4 KB or more apart they share cache sets, and part of a line would be
    evicted before the rest is used. */
constexpr bool wholeLinesPay (int numPoints) { return numPoints / 16 * (int) sizeof (double) >= 4096; }

template <typename V, bool WholeLines>
ZU_FFT_INLINE void gatherBlocks (double* dst, const double* signal, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    constexpr int w = lanes<V>;
    constexpr int runs = 8 / w;
    const int sixteenth = numPoints / 16;

    for (int t = 0; t < numPoints / 128; ++t)
    {
        const int r = 8 * bitReverse[32 * t];
        V x[runs][16];
        if constexpr (WholeLines)
            for (int m = 0; m < 16; ++m)
                for (int run = 0; run < runs; ++run)
                    x[run][m] = load<V> (signal + r + w * run + m * sixteenth);

        for (int run = 0; run < runs; ++run)
        {
            if constexpr (! WholeLines)
                for (int m = 0; m < 16; ++m)
                    x[run][m] = load<V> (signal + r + w * run + m * sixteenth);

            V y[16];
            forwardSixteen (y, x[run], twiddles.getStage4());

            // The block of start r + j: bitReverse[4 (r + j)] is r + j reversed over L - 4 bits.
            double* blocks[w];
            for (int j = 0; j < w; ++j)
                blocks[j] = dst + 16 * bitReverse[4 * (r + w * run + j)];

            for (int k = 0; k < 16; k += w)
            {
                transpose (y + k);
                for (int j = 0; j < w; ++j)
                    store (blocks[j] + k, y[k + j]);
            }
        }
    }
}

template <typename V, bool WholeLines>
ZU_FFT_INLINE void scatterBlocks (double* signal, const double* src, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    constexpr int w = lanes<V>;
    constexpr int runs = 8 / w;
    const int sixteenth = numPoints / 16;

    for (int t = 0; t < numPoints / 128; ++t)
    {
        const int r = 8 * bitReverse[32 * t];
        V x[runs][16];
        for (int run = 0; run < runs; ++run)
        {
            const double* blocks[w];
            for (int j = 0; j < w; ++j)
                blocks[j] = src + 16 * bitReverse[4 * (r + w * run + j)];

            V y[16];
            for (int k = 0; k < 16; k += w)
            {
                for (int j = 0; j < w; ++j)
                    y[k + j] = load<V> (blocks[j] + k);
                transpose (y + k);
            }
            inverseSixteen (x[run], y, twiddles.getStage4());

            if constexpr (! WholeLines)
                for (int m = 0; m < 16; ++m)
                    store (signal + r + w * run + m * sixteenth, x[run][m]);
        }

        if constexpr (WholeLines)
            for (int m = 0; m < 16; ++m)
                for (int run = 0; run < runs; ++run)
                    store (signal + r + w * run + m * sixteenth, x[run][m]);
    }
}

template <typename V>
ZU_FFT_INLINE void gather (double* dst, const double* signal, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    if (wholeLinesPay (numPoints))
        gatherBlocks<V, true> (dst, signal, bitReverse, numPoints, twiddles);
    else
        gatherBlocks<V, false> (dst, signal, bitReverse, numPoints, twiddles);
}

template <typename V>
ZU_FFT_INLINE void scatter (double* signal, const double* src, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    if (wholeLinesPay (numPoints))
        scatterBlocks<V, true> (signal, src, bitReverse, numPoints, twiddles);
    else
        scatterBlocks<V, false> (signal, src, bitReverse, numPoints, twiddles);
}

//==============================================================================
// The steps below work in place as well as from one array into another: each
// computes W consecutive indices i ... and, together, their mirror indices
// ... Q - i, which read exactly the entries that the two write; all loads come
// before the stores. For i = 1, 1 + W, ... up to Q/2 they cover 1 ... Q - 1,
// the two meeting at Q/2, which both compute alike.

/** Calls step (i, mirror) for the pairs of index runs of a stage with Q. */
template <int Q, int W, typename Step>
ZU_FFT_INLINE void forEachRunPair (Step&& step) noexcept
{
    static_assert (Q >= 2 * W);
    for (int i = 1; i <= Q / 2 - (W - 1); i += W)
        step (i, Q - i - (W - 1));
}

/** Forward stage 5 (Q = 8) of one 32-value block at indices i ...: the vectors
    to store at i, 16 - i (mirrored), 16 + i and 32 - i (mirrored). */
template <typename V>
struct Stage5Out
{
    V low, lowMirror, high, highMirror;
};

template <typename V>
ZU_FFT_INLINE Stage5Out<V> forwardStage5 (const double* in, const double* pairs, int i) noexcept
{
    const V co = load<V> (pairs + i), si = load<V> (pairs + 8 + i);
    const V e = load<V> (in + i), eSine = load<V> (in + 8 + i);
    const V o = load<V> (in + 16 + i), oSine = load<V> (in + 24 + i);
    const V v = o * co - oSine * si;
    const V w = o * si + oSine * co;
    return { e + v, e - v, w + eSine, w - eSine };
}

template <typename V>
ZU_FFT_INLINE void storeForwardStage5 (double* out, const Stage5Out<V>& r, int i) noexcept
{
    store (out + i, r.low);
    storeMirrored (out + 16 - i, r.lowMirror);
    store (out + 16 + i, r.high);
    storeMirrored (out + 32 - i, r.highMirror);
}

/** Inverse stage 5 at indices i ...: the vectors to store at i, 8 + i, 16 + i and 24 + i. */
template <typename V>
ZU_FFT_INLINE Stage5Out<V> inverseStage5 (const double* in, const double* pairs, int i) noexcept
{
    const V co = load<V> (pairs + i), si = load<V> (pairs + 8 + i);
    const V low = load<V> (in + i), lowMirror = loadMirrored<V> (in + 16 - i);
    const V high = load<V> (in + 16 + i), highMirror = loadMirrored<V> (in + 32 - i);
    const V u = low - lowMirror;
    const V w = high + highMirror;
    return { low + lowMirror, high - highMirror, u * co + w * si, w * co - u * si };
}

template <typename V>
ZU_FFT_INLINE void storeInverseStage5 (double* out, const Stage5Out<V>& r, int i) noexcept
{
    store (out + i, r.low);
    store (out + 8 + i, r.lowMirror);
    store (out + 16 + i, r.high);
    store (out + 24 + i, r.highMirror);
}

template <typename V>
ZU_FFT_INLINE void forwardStage5Blocks (double* dst, const double* src, const double* pairs, int numBlocks) noexcept
{
    for (int block = 0; block < numBlocks; ++block)
    {
        const double* in = src + 32 * block;
        double* out = dst + 32 * block;
        const double e = in[0], eMid = in[8], o = in[16], oMid = in[24];
        out[0] = e + o;
        out[16] = e - o;
        out[8] = eMid;
        out[24] = oMid;

        forEachRunPair<8, lanes<V>> ([&] (int i, int mirror) ZU_FFT_LAMBDA_INLINE {
            const auto low = forwardStage5<V> (in, pairs, i);
            const auto high = forwardStage5<V> (in, pairs, mirror);
            storeForwardStage5 (out, low, i);
            storeForwardStage5 (out, high, mirror);
        });
    }
}

template <typename V>
ZU_FFT_INLINE void inverseStage5Blocks (double* dst, const double* src, const double* pairs, int numBlocks) noexcept
{
    for (int block = 0; block < numBlocks; ++block)
    {
        const double* in = src + 32 * block;
        double* out = dst + 32 * block;
        const double e = in[0], eMid = in[8], o = in[16], oMid = in[24];
        out[0] = e + o;
        out[16] = e - o;
        out[8] = 2.0 * eMid;
        out[24] = 2.0 * oMid;

        forEachRunPair<8, lanes<V>> ([&] (int i, int mirror) ZU_FFT_LAMBDA_INLINE {
            const auto low = inverseStage5<V> (in, pairs, i);
            const auto high = inverseStage5<V> (in, pairs, mirror);
            storeInverseStage5 (out, low, i);
            storeInverseStage5 (out, high, mirror);
        });
    }
}

//==============================================================================
/** Stage s + 1's pairs 2Q - i ... (lane by lane), given its pairs i ...: from
    the table, the same entries swapped; from an oscillator, the pass's own
    arrays (FftTwiddles::Pass). */
template <typename V>
struct Pairs
{
    V cos, sin;
};

template <int Q, typename V>
ZU_FFT_INLINE Pairs<V> mirroredPairs (const double* tw, int i, V c2, V s2) noexcept
{
    if constexpr (FftTwiddles::isTablePass (Q))
        return { s2, c2 };
    else
        return { load<V> (tw + 4 * Q + i), load<V> (tw + 5 * Q + i) };
}

/** The eight vectors that one step of a two-stage pass stores. */
template <typename V>
struct PassOut
{
    V v[8];
};

/** Forward stages s and s + 1 at indices i ... of one block: in holds the
    four input blocks of 2Q (E's halves at 0 and 2Q, O's at 4Q and 6Q), tw the
    pass's twiddle arrays. The results go to i, 4Q - i, 4Q + i, 8Q - i,
    2Q - i, 2Q + i, 6Q - i and 6Q + i of the output block. */
template <int Q, typename V>
ZU_FFT_INLINE PassOut<V> forwardStep (const double* in, const double* tw, int i) noexcept
{
    const V c1 = load<V> (tw + i), s1 = load<V> (tw + Q + i);

    // Stage s, index i, of E and of O: their entries i, 2Q - i, 2Q + i and 4Q - i.
    const V e0 = load<V> (in + i), e0Sine = load<V> (in + Q + i);
    const V e1 = load<V> (in + 2 * Q + i), e1Sine = load<V> (in + 3 * Q + i);
    const V ve = e1 * c1 - e1Sine * s1;
    const V eLow = e0 + ve;
    const V eLowMirror = e0 - ve;
    const V we = e1 * s1 + e1Sine * c1;
    const V eHigh = we + e0Sine;
    const V eHighMirror = we - e0Sine;

    const V o0 = load<V> (in + 4 * Q + i), o0Sine = load<V> (in + 5 * Q + i);
    const V o1 = load<V> (in + 6 * Q + i), o1Sine = load<V> (in + 7 * Q + i);
    const V vo = o1 * c1 - o1Sine * s1;
    const V oLow = o0 + vo;
    const V oLowMirror = o0 - vo;
    const V wo = o1 * s1 + o1Sine * c1;
    const V oHigh = wo + o0Sine;
    const V oHighMirror = wo - o0Sine;

    // Stage s + 1, index i.
    const V c2 = load<V> (tw + 2 * Q + i), s2 = load<V> (tw + 3 * Q + i);
    const V v = oLow * c2 - oHigh * s2;
    const V w = oLow * s2 + oHigh * c2;

    // Stage s + 1, index 2Q - i, lane by lane.
    const auto [c3, s3] = mirroredPairs<Q> (tw, i, c2, s2);
    const V vm = oLowMirror * c3 - oHighMirror * s3;
    const V wm = oLowMirror * s3 + oHighMirror * c3;

    return { { eLow + v, eLow - v, w + eHigh, w - eHigh, eLowMirror + vm, eLowMirror - vm, wm + eHighMirror, wm - eHighMirror } };
}

template <int Q, typename V>
ZU_FFT_INLINE void storeForwardStep (double* out, const PassOut<V>& r, int i) noexcept
{
    store (out + i, r.v[0]);
    storeMirrored (out + 4 * Q - i, r.v[1]);
    store (out + 4 * Q + i, r.v[2]);
    storeMirrored (out + 8 * Q - i, r.v[3]);
    storeMirrored (out + 2 * Q - i, r.v[4]);
    store (out + 2 * Q + i, r.v[5]);
    storeMirrored (out + 6 * Q - i, r.v[6]);
    store (out + 6 * Q + i, r.v[7]);
}

template <int Q, typename V>
ZU_FFT_INLINE void forwardPassBlocks (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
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

        forEachRunPair<Q, lanes<V>> ([&] (int i, int mirror) ZU_FFT_LAMBDA_INLINE {
            const auto low = forwardStep<Q, V> (in, pass.values, i);
            const auto high = forwardStep<Q, V> (in, pass.values, mirror);
            storeForwardStep<Q> (out, low, i);
            storeForwardStep<Q> (out, high, mirror);
        });
    }
}

/** Inverse stages s + 1 and s at indices i ... of one block: the results go to
    kQ + i for k = 0 ... 7. */
template <int Q, typename V>
ZU_FFT_INLINE PassOut<V> inverseStep (const double* in, const double* tw, int i) noexcept
{
    // Stage s + 1, index i: E's entries i and 2Q + i, O's i and 2Q + i.
    const V c2 = load<V> (tw + 2 * Q + i), s2 = load<V> (tw + 3 * Q + i);
    const V a = load<V> (in + i), aMirror = loadMirrored<V> (in + 4 * Q - i);
    const V b = load<V> (in + 4 * Q + i), bMirror = loadMirrored<V> (in + 8 * Q - i);
    const V eLow = a + aMirror;
    const V eHigh = b - bMirror;
    const V u = a - aMirror;
    const V w = b + bMirror;
    const V oLow = u * c2 + w * s2;
    const V oHigh = w * c2 - u * s2;

    // Stage s + 1, index 2Q - i: entries 2Q - i and 4Q - i.
    const auto [c3, s3] = mirroredPairs<Q> (tw, i, c2, s2);
    const V am = loadMirrored<V> (in + 2 * Q - i), amMirror = load<V> (in + 2 * Q + i);
    const V bm = loadMirrored<V> (in + 6 * Q - i), bmMirror = load<V> (in + 6 * Q + i);
    const V eLowMirror = am + amMirror;
    const V eHighMirror = bm - bmMirror;
    const V um = am - amMirror;
    const V wm = bm + bmMirror;
    const V oLowMirror = um * c3 + wm * s3;
    const V oHighMirror = wm * c3 - um * s3;

    // Stage s, index i, of E and of O.
    const V c1 = load<V> (tw + i), s1 = load<V> (tw + Q + i);
    const V ue = eLow - eLowMirror;
    const V we = eHigh + eHighMirror;
    const V uo = oLow - oLowMirror;
    const V wo = oHigh + oHighMirror;

    return { { eLow + eLowMirror, eHigh - eHighMirror, ue * c1 + we * s1, we * c1 - ue * s1, oLow + oLowMirror, oHigh - oHighMirror, uo * c1 + wo * s1, wo * c1 - uo * s1 } };
}

template <int Q, typename V>
ZU_FFT_INLINE void storeInverseStep (double* out, const PassOut<V>& r, int i) noexcept
{
    for (int k = 0; k < 8; ++k)
        store (out + k * Q + i, r.v[k]);
}

template <int Q, typename V>
ZU_FFT_INLINE void inversePassBlocks (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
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

        forEachRunPair<Q, lanes<V>> ([&] (int i, int mirror) ZU_FFT_LAMBDA_INLINE {
            const auto low = inverseStep<Q, V> (in, pass.values, i);
            const auto high = inverseStep<Q, V> (in, pass.values, mirror);
            storeInverseStep<Q> (out, low, i);
            storeInverseStep<Q> (out, high, mirror);
        });
    }
}

/** Runs Blocks<Q> for the pass's Q, known at compile time: every offset in a
    block is then a constant. */
template <typename V, bool Forward>
ZU_FFT_INLINE void passBlocks (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    auto run = [&] (auto quarter) ZU_FFT_LAMBDA_INLINE {
        constexpr int q = decltype (quarter)::value;
        if constexpr (Forward)
            forwardPassBlocks<q, V> (dst, src, pass, numBlocks);
        else
            inversePassBlocks<q, V> (dst, src, pass, numBlocks);
    };

    switch (pass.quarter)
    {
        case 8:
            run (std::integral_constant<int, 8>());
            break;
        case 16:
            run (std::integral_constant<int, 16>());
            break;
        case 32:
            run (std::integral_constant<int, 32>());
            break;
        case 64:
            run (std::integral_constant<int, 64>());
            break;
        case 128:
            run (std::integral_constant<int, 128>());
            break;
        case 256:
            run (std::integral_constant<int, 256>());
            break;
        case 512:
            run (std::integral_constant<int, 512>());
            break;
        case 1024:
            run (std::integral_constant<int, 1024>());
            break;
        case 2048:
            run (std::integral_constant<int, 2048>());
            break;
        case 4096:
            run (std::integral_constant<int, 4096>());
            break;
        case 8192:
            run (std::integral_constant<int, 8192>());
            break;
        case 16384:
            run (std::integral_constant<int, 16384>());
            break;
        default:
            break;
    }
}

//==============================================================================
// Each step in its two versions: baseline (two lanes) and AVX2 (four).

ZU_FFT_BASELINE_VERSION void gatherVersion (double* dst, const double* signal, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    gather<Vec2> (dst, signal, bitReverse, numPoints, twiddles);
}

ZU_FFT_BASELINE_VERSION void scatterVersion (double* signal, const double* src, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    scatter<Vec2> (signal, src, bitReverse, numPoints, twiddles);
}

ZU_FFT_BASELINE_VERSION void forwardStage5Version (double* dst, const double* src, const double* pairs, int numBlocks) noexcept
{
    forwardStage5Blocks<Vec2> (dst, src, pairs, numBlocks);
}

ZU_FFT_BASELINE_VERSION void inverseStage5Version (double* dst, const double* src, const double* pairs, int numBlocks) noexcept
{
    inverseStage5Blocks<Vec2> (dst, src, pairs, numBlocks);
}

ZU_FFT_BASELINE_VERSION void forwardPassVersion (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    passBlocks<Vec2, true> (dst, src, pass, numBlocks);
}

ZU_FFT_BASELINE_VERSION void inversePassVersion (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    passBlocks<Vec2, false> (dst, src, pass, numBlocks);
}

#if ZU_FFT_AVX2_VERSIONS
__attribute__ ((target ("avx2"))) void gatherVersion (double* dst, const double* signal, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    gather<Vec4> (dst, signal, bitReverse, numPoints, twiddles);
}

__attribute__ ((target ("avx2"))) void scatterVersion (double* signal, const double* src, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    scatter<Vec4> (signal, src, bitReverse, numPoints, twiddles);
}

__attribute__ ((target ("avx2"))) void forwardStage5Version (double* dst, const double* src, const double* pairs, int numBlocks) noexcept
{
    forwardStage5Blocks<Vec4> (dst, src, pairs, numBlocks);
}

__attribute__ ((target ("avx2"))) void inverseStage5Version (double* dst, const double* src, const double* pairs, int numBlocks) noexcept
{
    inverseStage5Blocks<Vec4> (dst, src, pairs, numBlocks);
}

__attribute__ ((target ("avx2"))) void forwardPassVersion (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    passBlocks<Vec4, true> (dst, src, pass, numBlocks);
}

__attribute__ ((target ("avx2"))) void inversePassVersion (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    passBlocks<Vec4, false> (dst, src, pass, numBlocks);
}
#endif
} // namespace

//==============================================================================
void fftGather (double* dst, const double* signal, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    gatherVersion (dst, signal, bitReverse, numPoints, twiddles);
}

void fftScatter (double* signal, const double* src, const std::int32_t* bitReverse, int numPoints, const FftTwiddles& twiddles) noexcept
{
    scatterVersion (signal, src, bitReverse, numPoints, twiddles);
}

void fftForwardStage5 (double* dst, const double* src, const FftTwiddles& twiddles, int numBlocks) noexcept
{
    forwardStage5Version (dst, src, twiddles.getStage5(), numBlocks);
}

void fftInverseStage5 (double* dst, const double* src, const FftTwiddles& twiddles, int numBlocks) noexcept
{
    inverseStage5Version (dst, src, twiddles.getStage5(), numBlocks);
}

void fftForwardPass (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    forwardPassVersion (dst, src, pass, numBlocks);
}

void fftInversePass (double* dst, const double* src, const FftTwiddles::Pass& pass, int numBlocks) noexcept
{
    inversePassVersion (dst, src, pass, numBlocks);
}

} // namespace zu::detail

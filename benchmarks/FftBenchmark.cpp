// The real FFT of the front end (FixedRealFft, which takes and gives back a
// pool plan around each call) beside FFTW 3, double precision, one thread,
// FFTW plans made with FFTW_MEASURE outside the timed loop.
//
// FFTW's complex-to-real transform overwrites its input unless asked not to,
// while ours never writes its input: FftwInverse keeps the input (as ours
// does); FftwInverseDestroying lets FFTW overwrite it and restores it with a
// copy inside the timed loop (CopyOnly times that copy alone).

#include "dsp/FixedRealFft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cstring>
#include <random>

namespace
{
/** An FFTW-aligned array of n doubles with noise in [-1, 1). */
struct Buffer
{
    explicit Buffer (int n, unsigned seed) : data (fftw_alloc_real ((size_t) n))
    {
        std::mt19937_64 random (seed);
        std::uniform_real_distribution<double> uniform (-1.0, 1.0);
        for (int i = 0; i < n; ++i)
            data[i] = uniform (random);
    }
    ~Buffer() { fftw_free (data); }
    Buffer (const Buffer&) = delete;
    Buffer& operator= (const Buffer&) = delete;

    double* data;
};

struct ComplexBuffer
{
    explicit ComplexBuffer (int n) : data (fftw_alloc_complex ((size_t) n / 2 + 1)) {}
    ~ComplexBuffer() { fftw_free (data); }
    ComplexBuffer (const ComplexBuffer&) = delete;
    ComplexBuffer& operator= (const ComplexBuffer&) = delete;

    fftw_complex* data;
};

void ZuForward (benchmark::State& state)
{
    const int n = (int) state.range (0);
    Buffer signal (n, 1), spectrum (n, 2);
    for (auto _ : state)
    {
        FixedRealFft::forward (n, spectrum.data, signal.data);
        benchmark::ClobberMemory();
    }
}

void ZuInverse (benchmark::State& state)
{
    const int n = (int) state.range (0);
    Buffer spectrum (n, 1), signal (n, 2);
    for (auto _ : state)
    {
        FixedRealFft::inverse (n, spectrum.data, signal.data);
        benchmark::ClobberMemory();
    }
}

void FftwForward (benchmark::State& state)
{
    const int n = (int) state.range (0);
    Buffer signal (n, 1);
    ComplexBuffer spectrum (n);
    auto* plan = fftw_plan_dft_r2c_1d (n, signal.data, spectrum.data, FFTW_MEASURE);
    Buffer input (n, 1); // the noise again: FFTW_MEASURE overwrote the arrays
    std::memcpy (signal.data, input.data, sizeof (double) * (size_t) n);

    for (auto _ : state)
    {
        fftw_execute (plan);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan (plan);
}

void fftwInverse (benchmark::State& state, unsigned flags, bool restoreInput)
{
    const int n = (int) state.range (0);
    ComplexBuffer spectrum (n), pristine (n);
    Buffer signal (n, 2);
    auto* plan = fftw_plan_dft_c2r_1d (n, spectrum.data, signal.data, FFTW_MEASURE | flags);

    Buffer noise (n + 2, 1);
    std::memcpy (pristine.data, noise.data, sizeof (fftw_complex) * (size_t) (n / 2 + 1));
    pristine.data[0][1] = pristine.data[n / 2][1] = 0.0;
    std::memcpy (spectrum.data, pristine.data, sizeof (fftw_complex) * (size_t) (n / 2 + 1));

    for (auto _ : state)
    {
        if (restoreInput)
            std::memcpy (spectrum.data, pristine.data, sizeof (fftw_complex) * (size_t) (n / 2 + 1));
        fftw_execute (plan);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan (plan);
}

void FftwInverse (benchmark::State& state) { fftwInverse (state, FFTW_PRESERVE_INPUT, false); }
void FftwInverseDestroying (benchmark::State& state) { fftwInverse (state, FFTW_DESTROY_INPUT, true); }

void CopyOnly (benchmark::State& state)
{
    const int n = (int) state.range (0);
    ComplexBuffer from (n), to (n);
    std::memset (from.data, 0, sizeof (fftw_complex) * (size_t) (n / 2 + 1));
    for (auto _ : state)
    {
        std::memcpy (to.data, from.data, sizeof (fftw_complex) * (size_t) (n / 2 + 1));
        benchmark::ClobberMemory();
    }
}

void sizes (benchmark::internal::Benchmark* b)
{
    for (int n : { 1024, 4096, 65536, 131072 })
        b->Arg (n);
}
} // namespace

BENCHMARK (ZuForward)->Apply (sizes);
BENCHMARK (FftwForward)->Apply (sizes);
BENCHMARK (ZuInverse)->Apply (sizes);
BENCHMARK (FftwInverse)->Apply (sizes);
BENCHMARK (FftwInverseDestroying)->Apply (sizes);
BENCHMARK (CopyOnly)->Apply (sizes);

BENCHMARK_MAIN();

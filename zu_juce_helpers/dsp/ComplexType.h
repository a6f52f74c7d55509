#pragma once

/** One complex frequency bin: the real part, then the imaginary part.
    A plain pair, so that arrays of bins have the layout spectral code expects.

    Threads: a plain value. */
template <typename FloatType>
struct ComplexType
{
    FloatType re {};
    FloatType im {};

    bool operator== (const ComplexType& other) const noexcept { return re == other.re && im == other.im; }
    bool operator!= (const ComplexType& other) const noexcept { return ! operator== (other); }
};

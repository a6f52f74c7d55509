#pragma once

/** A rotation oscillator of an FFT plan: the running rotation and the rotation
    per step. The twiddles of its stage are the running pair started at {1, 0}
    in every block and turned by the step before each index; as every block
    gives the same sequence, FftTwiddles runs it once per size at load, and the
    transforms read that sequence instead of turning the running pair.

    Threads: a plain value; it belongs to its plan's current user.
*/
template <typename Sample>
struct FftOscillator
{
    Sample cos { 1 };
    Sample sin { 0 };
    Sample stepCos { 1 };
    Sample stepSin { 0 };
};

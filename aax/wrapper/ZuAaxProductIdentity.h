#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace zu::aax
{

/** What one deliverable tells an AAX host about itself: the values its
    effect description carries and the way to build its processor. Each
    bundle defines one, in its plug-in folder, and hands it to registration.

    Threads: constant data; any thread.
*/
struct ZuAaxProductIdentity
{
    /** The maker's reverse-domain prefix and the product's suffix ("com.tovianaudio.Vorn"). */
    const char* effectId;
    const char* manufacturerName;
    /** Package and effect name ("Tovian Pivlo"). */
    const char* name;
    /** Four bytes, most significant first: 0x01000200 is 1.0.2.0. */
    uint32_t packageVersion;
    uint32_t manufacturerCode;
    /** Product code and base of the first plug-in ID series ('VP00'). */
    uint32_t productCode;
    /** Base of the second plug-in ID series ('VQ00'). */
    uint32_t secondPlugInIdBase;
    /** 102 or 103 when the product sets that component flag to 1, else 0. */
    int32_t productFlagProperty;
    /** Builds the product processor for a wrapper type in this system's numbering. */
    juce::AudioProcessor* (*createProcessor) (int wrapperType);
};

/** Four characters as a 32-bit code, the first in the top byte: fourCharCode ("VP00"). */
constexpr uint32_t fourCharCode (const char (&code)[5]) noexcept
{
    return ((uint32_t) (unsigned char) code[0] << 24) | ((uint32_t) (unsigned char) code[1] << 16)
           | ((uint32_t) (unsigned char) code[2] << 8) | (uint32_t) (unsigned char) code[3];
}

} // namespace zu::aax

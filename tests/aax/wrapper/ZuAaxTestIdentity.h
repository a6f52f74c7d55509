#pragma once

#include "ZuAaxProductIdentity.h"

#include <functional>

/** The identity of a test product whose processor each test chooses
    (makeTestProcessor; the test thread only). */
namespace zu::aax::test
{

inline std::function<juce::AudioProcessor*()> makeTestProcessor;

inline juce::AudioProcessor* createTestProcessor (int wrapperType)
{
    return wrapperType == 6 && makeTestProcessor != nullptr ? makeTestProcessor() : nullptr;
}

inline const ZuAaxProductIdentity testIdentity {
    "com.tovianaudio.Test",
    "Tovian Audio",
    "Tovian Test",
    0x01020304,
    fourCharCode ("TVAU"),
    fourCharCode ("VP00"),
    fourCharCode ("VQ00"),
    102,
    createTestProcessor
};

} // namespace zu::aax::test

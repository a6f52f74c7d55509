// The framework's test product as a VST3 plug-in, for tests that need the
// processor base inside a real host.

#include "ZuTestProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto processor = std::make_unique<ZuTestProcessor>();
    processor->startTimer (50);
    return processor.release();
}

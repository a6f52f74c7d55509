#include <core/product/ZuProductServices.h>
#include <core/processor/ZuWrapperType.h>

// The only JUCE wrapper this library is built with is VST3; other wrappers
// call createPlugInInstance with their own number.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return createPlugInInstance (zu::wrapperTypeVST3);
}

#include <core/product/ZuProductServices.h>
#include <core/processor/ZuWrapperType.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return createPlugInInstance (zu::wrapperTypeVST3);
}

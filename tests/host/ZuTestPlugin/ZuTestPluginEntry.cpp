#include <core/ZuProductServices.h>
#include <core/ZuWrapperType.h>

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return createPlugInInstance (zu::wrapperTypeVST3);
}

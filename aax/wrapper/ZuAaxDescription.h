#pragma once

#include "ZuAaxProductIdentity.h"
#include "core/layouts/ChannelLayout.h"

#include "zu_aax/ZuAaxInterfaces.h"

class AAX_VCollection;
class AAX_VComponentDescriptor;
class AAX_VEffectDescriptor;

/** The description of one product's effect to an AAX host: its names and
    category, its meters, and one component per pair of input and output
    stem formats that the product processor can run with.

    Threads: the registration thread, with no other call into the library
    under way (fullLayoutForStems also from the thread that prepares an
    instance, on that instance's processor).
*/
namespace zu::aax
{

/** The procedures handed to the host; each may be null, and is then left
    out of the description. */
struct ZuAaxCallbacks
{
    ProcPtr createEffectParameters = nullptr; // creation selector 0
    ProcPtr createGui = nullptr; // creation selector 1
    ProcPtr createHostProcessor = nullptr; // creation selector 3
    ProcPtr process = nullptr; // every component's native process procedure
};

/** Describes the product's one effect to the collection.
    @returns 0, -20004 without an effect descriptor, or the first result the
             collection refused (effect, manufacturer, package name or version). */
AAX_Result describeEffects (AAX_VCollection& collection, const ZuAaxProductIdentity& identity, const ZuAaxCallbacks& callbacks);

/** Fills one effect descriptor, with a temporary product processor. */
void describeEffect (AAX_VEffectDescriptor& descriptor, const ZuAaxProductIdentity& identity, const ZuAaxCallbacks& callbacks);

/** A meter description for each meter parameter of processor ('Metr' + n).
    @returns the number of meters described. */
int32_t describeMeters (juce::AudioProcessor& processor, AAX_VEffectDescriptor& descriptor);

/** Fields, properties, plug-in IDs, side chain, auxiliary outputs and
    process procedure of component number index, for the buses layout full.
    @returns false when the host refused a stem format: the component then
             stops there and must not be added (it keeps its index). */
bool describeComponent (AAX_VComponentDescriptor& component, int32_t index, const juce::AudioProcessor::BusesLayout& full, juce::AudioProcessor& processor, int32_t meters, const ZuAaxProductIdentity& identity, const ZuAaxCallbacks& callbacks);

/** Whether processor can run with these main layouts; if so, full gets the
    whole buses layout it would use (side chain and auxiliary outputs included). */
bool fullLayoutForStems (juce::AudioProcessor& processor, const ChannelLayout& mainIn, const ChannelLayout& mainOut, juce::AudioProcessor::BusesLayout& full);

} // namespace zu::aax

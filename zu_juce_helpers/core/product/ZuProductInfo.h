#pragma once

#include "core/processor/ZuJuceParamValue.h"
#include "core/processor/ZuWrapperType.h"

#include <juce_audio_processors/juce_audio_processors.h>

/**
    What a deliverable hands the framework, as one object: its identity (the
    names, version and settings key that logs, settings, presets and menus
    show) and its services (its embedded resources, the creation of its
    processor). Each product defines one and gives it to the processor base
    at construction; the framework never calls a product's functions by
    name, so it links without a product, and a program may link several.
    The free functions of ZuProductServices.h are each deliverable's thin
    definitions over its object, for the host wrappers.

    It also names the ids of the parameters the framework itself acts on
    (commandIds): the processor base answers its getShowBaseMenuId() ...
    getTimecodeSupportId() from them, so a product states them once.

    Code with no processor at hand (the GUI's embedded pictures and fonts)
    asks the process's product (getProcessProduct): the product of the first
    processor made in the process, unless the program chose one before
    (setProcessProduct). A plug-in bundle holds one product, so both are the
    same there.

    Threads: a product object does not change once made; any thread may read
    it and call its services, and any thread may call the process-product
    functions.
*/
struct ZuProductInfo
{
    /** The ids of the parameters the framework acts on (the menu, undo, A/B,
        preset and profiling commands, the routing, timecode and map-version
        parameters), in the order of the processor base's getters. A product
        that builds no processor may leave them at ZJ_NO_PARAM_ID. */
    struct CommandIds
    {
        int showBaseMenu = ZJ_NO_PARAM_ID;
        int undo = ZJ_NO_PARAM_ID;
        int redo = ZJ_NO_PARAM_ID;
        int ab = ZJ_NO_PARAM_ID;
        int aToB = ZJ_NO_PARAM_ID;
        int presetNext = ZJ_NO_PARAM_ID;
        int presetPrev = ZJ_NO_PARAM_ID;
        int showProfiling = ZJ_NO_PARAM_ID;
        int exportSupport = ZJ_NO_PARAM_ID;
        int routing = ZJ_NO_PARAM_ID;
        int routingDefault = ZJ_NO_PARAM_ID;
        int routingDefault71 = ZJ_NO_PARAM_ID;
        int routingDefault712 = ZJ_NO_PARAM_ID;
        int routingDefault714 = ZJ_NO_PARAM_ID;
        int timecodeFramerate = ZJ_NO_PARAM_ID;
        int timecodeFramerateDefault = ZJ_NO_PARAM_ID;
        int paramMapVersion = ZJ_NO_PARAM_ID;
        int persistentParamMapVersion = ZJ_NO_PARAM_ID;
        int resetToPreset = ZJ_NO_PARAM_ID;
        int timecodeSupport = ZJ_NO_PARAM_ID;
    };

    using CreateInstanceFunction = juce::AudioProcessor* (*) (int wrapperType);
    using NamedResourceFunction = const char* (*) (const char* resourceNameUTF8, int& dataSizeInBytes);

    /** The product's internal name ("VornProcessor", "Brixel"): log header, support-log folder. */
    juce::String name;

    /** Four dot-separated numbers ("1.0.3.0"). */
    juce::String version;

    /** The settings key and preset folder name ("Vorn_1"). */
    juce::String key;

    /** The manual's file name without " Manual.pdf". */
    juce::String manualName;

    /** Shown after "Tovian Audio " in the menu title. */
    juce::String menuName;

    /** The update check looks for "VERSION_" + this code. */
    juce::String updateCode;

    /** The "product" field of the feedback page. */
    juce::String feedbackId;

    /** The product's BinaryData lookup; null for a product without resources. */
    NamedResourceFunction namedResource = nullptr;

    /** Builds the product processor for a host wrapper (createPlugInInstance). */
    CreateInstanceFunction createInstance = nullptr;

    /** The ids the processor base answers for this product's processor. */
    CommandIds commandIds {};

    /** The embedded resource of that name: its bytes and size, or nullptr and size 0. */
    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes) const;

    /** The product processor for that wrapper (this system's numbering), its
        timer started; null for a product that builds none. */
    juce::AudioProcessor* createPlugInInstance (int wrapperType) const;
};

namespace zu
{
/** The product that code without a processor serves; an empty product (no
    names, no resources) until a processor is made or the program sets one. */
const ZuProductInfo& getProcessProduct() noexcept;

/** Makes the product the process's: for programs that draw or read
    resources before any processor exists (tests, tools). The object must
    outlive its use. */
void setProcessProduct (const ZuProductInfo& product) noexcept;

/** The processor base's call: the product becomes the process's unless one
    is set already. */
void adoptProcessProduct (const ZuProductInfo& product) noexcept;
} // namespace zu

/** What a product's createInstance does: builds ProcessorType as the
    given wrapper's instance (JUCE's AudioProcessor reads the wrapper type from
    a thread-local, put back to undefined afterwards) and starts its 50 ms timer. */
template <typename ProcessorType>
juce::AudioProcessor* createPlugInInstanceOfType (int wrapperType)
{
    struct WrapperTypeScope
    {
        explicit WrapperTypeScope (int type) { juce::AudioProcessor::setTypeOfNextNewPlugin (zu::juceWrapperTypeFromNumber (type)); }
        ~WrapperTypeScope() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }
    } scope (wrapperType);

    auto processor = std::make_unique<ProcessorType>();
    processor->startTimer (50);
    return processor.release();
}

#pragma once

#include "core/processor/ZuWrapperType.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** What each deliverable supplies to the framework: its identity and its
    embedded resources. Every plug-in library defines these functions once
    (its entry file); the framework only calls them. None takes arguments
    unless stated, none fails, any thread may call them.
*/

/** Builds the product processor for a host wrapper and starts its 50 ms timer.
    @param wrapperType the wrapper's number in this system's numbering (1 VST,
                       2 VST3, 3 AU, 5 RTAS, 6 AAX); see ZuWrapperType.h */
juce::AudioProcessor* createPlugInInstance (int wrapperType);

/** What a product's createPlugInInstance does: builds ProcessorType as the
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

/** The product's internal name ("VornProcessor", "Brixel"): log header, support-log folder. */
juce::String getProductName();

/** Four dot-separated numbers ("1.0.3.0"). */
juce::String getProductVersion();

/** The product's settings key and preset folder name ("Vorn_1"), built once per process. */
const juce::String& getProductKey();

/** The manual's file name without " Manual.pdf". */
juce::String getProductManualName();

/** Shown after "Tovian Audio " in the menu title. */
juce::String getProductMenuName();

/** The update check looks for "VERSION_" + this code. */
juce::String getProductUpdateCode();

/** The "product" field of the feedback page. */
juce::String getProductFeedbackId();

/** The product's embedded resource of that name: its bytes and size, or
    nullptr and size 0 (forwards to the product's BinaryData lookup). */
const char* getProductNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);

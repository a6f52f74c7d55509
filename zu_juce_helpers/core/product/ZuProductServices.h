#pragma once

#include "core/product/ZuProductInfo.h"

/** The functions by which each deliverable names itself, for the host
    wrappers (JUCE's createPluginFilter, the AAX registration) and the
    product's own tests: each deliverable defines them once, as thin
    definitions over its ZuProductInfo, in a services file beside its entry
    file (never in the product library, so that a program may link two
    products). The framework itself never calls them: it takes the
    ZuProductInfo. None takes arguments unless stated, none fails.

    Threads: any thread may call them (those that return or build objects
    allocate, so not the audio thread).
*/

/** Builds the product processor for a host wrapper and starts its 50 ms timer.
    @param wrapperType the wrapper's number in this system's numbering (1 VST,
                       2 VST3, 3 AU, 5 RTAS, 6 AAX); see ZuWrapperType.h */
juce::AudioProcessor* createPlugInInstance (int wrapperType);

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

/** Defines the functions above, in a deliverable's services file, over its
    product object: ZU_DEFINE_PRODUCT_SERVICES (getVornProductInfo()). */
#define ZU_DEFINE_PRODUCT_SERVICES(productInfo)                                                                               \
    juce::AudioProcessor* createPlugInInstance (int wrapperType) { return (productInfo).createPlugInInstance (wrapperType); } \
    juce::String getProductName() { return (productInfo).name; }                                                              \
    juce::String getProductVersion() { return (productInfo).version; }                                                        \
    const juce::String& getProductKey() { return (productInfo).key; }                                                         \
    juce::String getProductManualName() { return (productInfo).manualName; }                                                  \
    juce::String getProductMenuName() { return (productInfo).menuName; }                                                      \
    juce::String getProductUpdateCode() { return (productInfo).updateCode; }                                                  \
    juce::String getProductFeedbackId() { return (productInfo).feedbackId; }                                                  \
    const char* getProductNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes)                                  \
    {                                                                                                                         \
        return (productInfo).getNamedResource (resourceNameUTF8, dataSizeInBytes);                                            \
    }

#pragma once

#include <juce_core/juce_core.h>

struct ZuProductInfo;

/** Where the product's installation keeps its files: the folder the installer
    recorded as "Install Folder" in the product's settings key, read afresh on
    every call. Without that value the paths start with the separator, so
    callers find no file there and say so.

    Threads: any thread may call these except the audio thread (they read
    settings).
*/

/** The install folder + separator + the product's manual name + " Manual.pdf". */
juce::String getManualPath (const ZuProductInfo& product);

/** The install folder + separator + name ("Presets" for the factory presets). */
juce::String getInstallSubfolder (const ZuProductInfo& product, const juce::String& name);

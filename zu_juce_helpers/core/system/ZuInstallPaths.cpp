/*
 * Builds paths under the install folder read from the product's settings through
 * readProductString. Both public functions use installFolderWithSeparator, so each gets the folder
 * with a trailing separator whether or not the installer recorded one.
 */
#include "core/system/ZuInstallPaths.h"
#include "core/product/ZuProductInfo.h"
#include "core/system/ZuRegistry.h"

namespace
{
juce::String installFolderWithSeparator (const ZuProductInfo& product)
{
    const auto separator = juce::File::getSeparatorString();
    auto folder = readProductString (product, "Install Folder");

    // An installer may record the folder with or without a trailing separator.
    if (! folder.endsWith (separator))
        folder += separator;

    return folder;
}
} // namespace

juce::String getManualPath (const ZuProductInfo& product)
{
    // Example: the folder "/opt/p" and the manual name "Vorn" give "/opt/p/Vorn Manual.pdf".
    return installFolderWithSeparator (product) + product.manualName + " Manual.pdf";
}

juce::String getInstallSubfolder (const ZuProductInfo& product, const juce::String& name)
{
    return installFolderWithSeparator (product) + name;
}

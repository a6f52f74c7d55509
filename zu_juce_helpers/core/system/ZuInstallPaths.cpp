#include "core/system/ZuInstallPaths.h"
#include "core/product/ZuProductServices.h"
#include "core/system/ZuRegistry.h"

namespace
{
juce::String installFolderWithSeparator()
{
    const auto separator = juce::File::getSeparatorString();
    auto folder = readProductString ("Install Folder");

    // An installer may record the folder with or without a trailing separator.
    if (! folder.endsWith (separator))
        folder += separator;

    return folder;
}
} // namespace

juce::String getManualPath()
{
    return installFolderWithSeparator() + getProductManualName() + " Manual.pdf";
}

juce::String getInstallSubfolder (const juce::String& name)
{
    return installFolderWithSeparator() + name;
}

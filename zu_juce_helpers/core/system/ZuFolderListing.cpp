/*
 * Puts juce::File arguments in front of the zu::platform listing and tree operations.
 * findChildFiles filters the raw byte names by kind, by the hidden flag and by strict UTF-8 before
 * any of them becomes a juce::String, and it logs each rejected name through describeBytes. The
 * other functions turn down an empty juce::File at once and otherwise pass full path names to the
 * platform layer.
 */
#include "core/system/ZuFolderListing.h"

#include "core/text/ZuUtf8.h"

#include <zu_platform/ZuFolderEntries.h>

namespace zu
{
namespace
{
/** The name as printable ASCII, other bytes as \xNN: safe in any log. */
juce::String describeBytes (const std::string& name)
{
    juce::String text;
    for (const unsigned char byte : name)
    {
        // The backslash is escaped too, so a literal backslash in a name cannot be taken for an
        // escape; for example, byte 0xC3 is written as \xC3.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            text << (char) byte;
        else
            text << "\\x" << juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
    }
    return text;
}
} // namespace

juce::Array<juce::File> findChildFiles (const juce::File& folder, int whatToLookFor, const juce::String& wildcard)
{
    juce::Array<juce::File> found;
    // The default File has an empty path, so the platform listing is never asked to read "".
    if (folder == juce::File())
        return found;

    const bool wantFiles = (whatToLookFor & juce::File::findFiles) != 0;
    const bool wantFolders = (whatToLookFor & juce::File::findDirectories) != 0;
    const bool skipHidden = (whatToLookFor & juce::File::ignoreHiddenFiles) != 0;
    const auto path = folder.getFullPathName();

    for (const auto& entry : zu::platform::readFolderEntries (path.toStdString()))
    {
        // A folder is kept only when findDirectories was asked for, and a file only with
        // findFiles; a name counts as hidden when it starts with a dot.
        if ((entry.isFolder ? ! wantFolders : ! wantFiles) || (skipHidden && entry.name.front() == '.'))
            continue;

        // This test has to come before fromUTF8 on the raw bytes, and the rejected name goes into
        // the log in escaped form, so the log line itself stays printable ASCII.
        if (! isStrictUtf8 (entry.name.data(), entry.name.size()))
        {
            juce::Logger::writeToLog ("ERROR: skipped a name that is not valid UTF-8 (\"" + describeBytes (entry.name) + "\") in the folder " + path);
            continue;
        }

        const auto name = juce::String::fromUTF8 (entry.name.data(), (int) entry.name.size());
        // The wildcard ignores case exactly when the platform's file names do.
        if (name.matchesWildcard (wildcard, ! juce::File::areFileNamesCaseSensitive()))
            found.add (juce::File::createFileWithoutCheckingPath (path + juce::File::getSeparatorString() + name));
    }
    return found;
}

bool deleteRecursively (const juce::File& file)
{
    return file != juce::File() && zu::platform::deleteTree (file.getFullPathName().toStdString());
}

PlaceResult moveEntry (const juce::File& from, const juce::File& to)
{
    if (from == juce::File() || to == juce::File())
        return PlaceResult::failed;

    return zu::platform::moveEntry (from.getFullPathName().toStdString(), to.getFullPathName().toStdString());
}

PlaceResult copyTree (const juce::File& from, const juce::File& to)
{
    if (from == juce::File() || to == juce::File())
        return PlaceResult::failed;

    return zu::platform::copyTree (from.getFullPathName().toStdString(), to.getFullPathName().toStdString());
}

bool sameTree (const juce::File& a, const juce::File& b)
{
    return a != juce::File() && b != juce::File() && zu::platform::sameTree (a.getFullPathName().toStdString(), b.getFullPathName().toStdString());
}

} // namespace zu

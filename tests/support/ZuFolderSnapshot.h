#pragma once

#include <juce_core/juce_core.h>

#include <zu_platform/ZuFolderEntries.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

namespace zu::test
{

/** Every path below a folder (raw bytes, hidden ones too) with what it holds:
    a file's bytes, "<folder>", or "<link>" and its target. Two equal trees
    mean the folder is byte for byte as it was.
    Threads: the test's thread. */
using FolderTree = std::map<std::string, std::string>;

inline void snapshotInto (const std::string& folder, const std::string& prefix, FolderTree& tree)
{
    for (const auto& entry : zu::platform::readFolderEntries (folder))
    {
        const auto path = folder + "/" + entry.name;
        const auto key = prefix + entry.name;
        char target[4096];
        if (const auto length = ::readlink (path.c_str(), target, sizeof (target)); length >= 0)
        {
            tree[key] = "<link>" + std::string (target, (size_t) length);
        }
        else if (entry.isFolder)
        {
            tree[key] = "<folder>";
            snapshotInto (path, key + "/", tree);
        }
        else
        {
            std::ifstream in (path, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            tree[key] = bytes.str();
        }
    }
}

inline FolderTree snapshot (const juce::File& folder)
{
    FolderTree tree;
    snapshotInto (folder.getFullPathName().toStdString(), {}, tree);
    return tree;
}

/** The entries under a path prefix ("a/b" and everything in "a/b/"). */
inline FolderTree under (const FolderTree& tree, const std::string& path)
{
    FolderTree part;
    for (const auto& [key, value] : tree)
        if (key == path || key.rfind (path + "/", 0) == 0)
            part[key] = value;
    return part;
}

inline FolderTree without (FolderTree tree, const std::string& path)
{
    for (const auto& [key, value] : under (tree, path))
        tree.erase (key);
    return tree;
}

/** The paths of the second tree that are new or hold something else. */
inline FolderTree addedOrChanged (const FolderTree& before, const FolderTree& after)
{
    FolderTree added;
    for (const auto& [key, value] : after)
        if (before.count (key) == 0 || before.at (key) != value)
            added[key] = value;
    return added;
}

} // namespace zu::test

/*
 * Manages two log files for a plug-in. A process-wide JUCE FileLogger is counted by live
 * processors: the first openProcessLog makes it and installs it as JUCE's current logger, and the
 * last closeProcessLog uninstalls and deletes it, both under one mutex. A separate per-processor
 * support log is made only when a product setting asks for it. That log gets one tag line that
 * hides the machine name among random letters. Small helpers build the header, the file paths and
 * hex text.
 */
#include "core/log/ZuLogFiles.h"
#include "core/system/ZuHost.h"
#include "core/product/ZuProductInfo.h"
#include "core/system/ZuRegistry.h"
#include "core/processor/ZuWrapperType.h"

#include <zu_platform/ZuSpecialFolders.h>
#include <zu_platform/ZuSystem.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
constexpr const char* companyFolderName = "Tovian Audio";

struct ProcessLog
{
    std::mutex lock; // serialises opening and closing
    std::atomic<int> users { 0 };
    std::unique_ptr<juce::FileLogger> logger;
};

ProcessLog& processLog()
{
    // A function-local static, built once on the first call in a thread-safe way by the language
    // rules.
    static ProcessLog log;
    return log;
}

const char* systemText()
{
#if JUCE_LINUX
    return "Linux";
#elif JUCE_MAC
    return "macOS";
#elif JUCE_WINDOWS
    return "Windows";
#elif JUCE_BSD
    return "BSD";
#else
    return "unknown system";
#endif
}

const char* architectureText()
{
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__i386__) || defined(_M_IX86)
    return "x86";
#elif defined(__aarch64__) || defined(_M_ARM64)
    return "arm64";
#elif defined(__arm__) || defined(_M_ARM)
    return "arm";
#else
    return "unknown-architecture";
#endif
}

/** The host executable's file name without its extension (up to its last "."). */
juce::String hostNameForHeader()
{
    // Keeps the text after the last separator and before the last dot, so "/opt/hosts/my.host.bin"
    // gives "my.host"; when either mark is missing, that step keeps the whole string.
    const auto path = getHostPath();
    return path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false)
        .upToLastOccurrenceOf (".", false, false);
}

void reportIfMissing (const juce::File& file, const char* what)
{
    if (! file.existsAsFile())
        juce::Logger::writeToLog ("ERROR: cannot create the " + juce::String (what) + " " + file.getFullPathName());
}
} // namespace

//==============================================================================
void openProcessLog (const ZuProductInfo& product, int wrapperTypeNumber)
{
    auto& log = processLog();
    const std::lock_guard<std::mutex> sl (log.lock);

    // fetch_add returns the count before the increment, so only the caller that takes it from 0 to
    // 1 goes on to open.
    if (log.users.fetch_add (1) != 0)
        return;

    if (log.logger == nullptr)
    {
        log.logger.reset (juce::FileLogger::createDefaultAppLogger (companyFolderName, "ZuLog.log", makeProcessLogHeader (product, wrapperTypeNumber)));
        reportIfMissing (log.logger->getLogFile(), "process log");
    }

    // Installed on each first open, replacing whatever logger was current before.
    juce::Logger::setCurrentLogger (log.logger.get());
}

void closeProcessLog()
{
    auto& log = processLog();
    const std::lock_guard<std::mutex> sl (log.lock);

    // Checked before decrementing so that an unmatched close cannot push the count below zero.
    if (log.users.load() <= 0)
    {
        zu::platform::writeDebugOutput ("ERROR: closeProcessLog without a matching openProcessLog");
        return;
    }

    // Only the call that takes the count from 1 to 0 tears the logger down.
    if (log.users.fetch_sub (1) != 1)
        return;

    // Someone else's logger may have been installed since; leave that one alone.
    if (juce::Logger::getCurrentLogger() == log.logger.get())
        juce::Logger::setCurrentLogger (nullptr);

    // Deleted only after it was uninstalled, so JUCE is not left holding a pointer to it.
    log.logger.reset();
}

int getProcessLogUserCount()
{
    return processLog().users.load();
}

void writeHubClientLineToLog (const std::string& message)
{
    juce::Logger::writeToLog (juce::String::fromUTF8 (message.c_str()));
}

juce::File getProcessLogFile()
{
    return juce::FileLogger::getSystemLogFileFolder().getChildFile (companyFolderName).getChildFile ("ZuLog.log");
}

juce::String makeProcessLogHeader (const ZuProductInfo& product, int wrapperTypeNumber)
{
    juce::String header;
    header << product.name << " v" << product.version << " " << zu::wrapperTypeText (wrapperTypeNumber)
           << " " << systemText()
#if JUCE_DEBUG
           << " DEBUG"
#else
           << " RELEASE"
#endif
           << " " << architectureText()
           << " " << (int) (sizeof (void*) * 8) << "bit"
           << ", host = '" << hostNameForHeader() << "'"
           << ", user = '" << getMachineName() << "'"
           << ", built " << __DATE__ << " @ " << __TIME__;
    return header;
}

//==============================================================================
bool isSupportLogRequested (const ZuProductInfo& product)
{
    const auto value = readProductFloat (product, "ExportSupport");
    // A missing setting counts as off, and so does 0 or any negative value.
    return value.has_value() && *value > 0.0f;
}

std::unique_ptr<juce::FileLogger> openSupportLog (const ZuProductInfo& product)
{
    if (! isSupportLogRequested (product))
        return nullptr;

    auto logger = std::make_unique<juce::FileLogger> (getSupportLogFile (product), "ZuSupportLog");
    reportIfMissing (logger->getLogFile(), "support log");

    // Written straight to the support log: swapping JUCE's current logger
    // would steal lines that other threads log meanwhile.
    logger->logMessage (makeSupportLogTag());
    return logger;
}

juce::File getSupportLogFile (const ZuProductInfo& product)
{
    return juce::File (zu::platform::documentsFolder())
        .getChildFile (companyFolderName)
        .getChildFile (product.name)
        .getChildFile ("ZuSupportLog.log");
}

juce::String makeSupportLogTag()
{
    juce::Random random; // seeded afresh; the C library's shared generator stays untouched
    return makeSupportLogTagBytes (getMachineName(), random).toBase64Encoding();
}

juce::MemoryBlock makeSupportLogTagBytes (const juce::String& machineName, juce::Random& random)
{
    constexpr int tagSize = 160;
    // 157 leaves three bytes for the two length digits and the dash, so the whole block fits in
    // 160 bytes.
    constexpr int maxNameLength = tagSize - 3; // room for two hex digits and "-"

    juce::MemoryBlock tag ((size_t) tagSize);
    auto* bytes = static_cast<char*> (tag.getData());
    for (int i = 0; i < tagSize; ++i)
        bytes[i] = (char) ('a' + random.nextInt (26));

    // Whole characters only, and never past the end of the tag.
    auto name = machineName.substring (0, maxNameLength);
    // substring counts characters, but a multi-byte character takes more room, so characters are
    // dropped until the UTF-8 bytes fit.
    while ((int) name.getNumBytesAsUTF8() > maxNameLength)
        name = name.dropLastCharacters (1);

    const int nameBytes = (int) name.getNumBytesAsUTF8();
    // offset runs from 0 to 156 minus nameBytes, so the block ends by byte 158. For example, the
    // 6-byte name "studio" lands as "06-studio" somewhere in bytes 0 to 158. A full 157-byte name
    // goes at 0, since nextInt needs a positive range.
    const int offset = nameBytes < maxNameLength ? random.nextInt (maxNameLength - nameBytes) : 0;
    // The length counts characters, not bytes, and only its low byte is shown.
    const auto length = toHex2 (name.length());

    bytes[offset] = (char) length[0];
    bytes[offset + 1] = (char) length[1];
    bytes[offset + 2] = '-';
    std::memcpy (bytes + offset + 3, name.toRawUTF8(), (size_t) nameBytes);
    return tag;
}

//==============================================================================
juce::String getMachineName()
{
    // At most 127 characters, as much as the system's own name buffer holds.
    return juce::String::fromUTF8 (zu::platform::machineName().c_str()).substring (0, 127);
}

juce::String toHex2 (int value)
{
    char text[3];
    // Masked to the low byte so the text is always two digits: 300 becomes 0x2c, "2c".
    std::snprintf (text, sizeof (text), "%02x", (unsigned) value & 0xffu);
    return text;
}

juce::String toHex16 (juce::uint64 value)
{
    char text[17];
    // 17 bytes hold the 16 digits and the terminator.
    std::snprintf (text, sizeof (text), "%016llx", (unsigned long long) value);
    return text;
}

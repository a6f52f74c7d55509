#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

struct ZuProductInfo;

/** The plug-in's log files.

    The process log "ZuLog.log" (in "Tovian Audio" under the user's application
    data folder) is one JUCE FileLogger per plug-in library and process: the
    first live processor opens it with a header line and installs it as JUCE's
    current logger, so every framework message lands there; the last one
    removes it. Both products append to the same file.

    The support log "ZuSupportLog.log" (documents / "Tovian Audio" / product
    name) is opened per processor when the user has switched "ExportSupport"
    on; it holds JUCE's banner and one line that identifies the machine.

    Threads: the processor count may change on whichever thread a host builds
    or destroys instances: openProcessLog and closeProcessLog serialise on one
    lock. The other functions may be called from any thread but the audio
    thread (they touch files or settings).
*/

//==============================================================================
/** Processor constructor: counts one more live processor; the first one opens the
    process log with its header (naming its product) and installs it as JUCE's current logger.
    @param wrapperTypeNumber the wrapper's number in this system's numbering (ZuWrapperType.h) */
void openProcessLog (const ZuProductInfo& product, int wrapperTypeNumber);

/** Processor destructor: counts one live processor less; the last one clears JUCE's
    current logger (when it is still the process log) and deletes the process log. */
void closeProcessLog();

/** The number of live processors that hold the process log. */
int getProcessLogUserCount();

/** The file of the process log: application data / "Tovian Audio" / "ZuLog.log". */
juce::File getProcessLogFile();

/** The framework's sink for the hub client's lines (ZuHubClientLog.h): JUCE's
    logger, which is the process log once a processor exists. The processor
    base adopts it. */
void writeHubClientLineToLog (const std::string& message);

/** The process log's header: product, version, wrapper type, system, build type,
    architecture, host, machine and build time, on one line. */
juce::String makeProcessLogHeader (const ZuProductInfo& product, int wrapperTypeNumber);

//==============================================================================
/** Processor constructor, before openProcessLog: the support log when the product
    setting "ExportSupport" holds a 4-byte float above 0, with its tag line already
    written; nullptr otherwise. The processor owns it until its destructor. */
std::unique_ptr<juce::FileLogger> openSupportLog (const ZuProductInfo& product);

/** True when the product setting "ExportSupport" holds 4 bytes whose float is above 0. */
bool isSupportLogRequested (const ZuProductInfo& product);

/** The support log's file: documents / "Tovian Audio" / product name / "ZuSupportLog.log". */
juce::File getSupportLogFile (const ZuProductInfo& product);

/** The support tag: 160 bytes of lower-case letters that carry, at a random place,
    toHex2 (name length) + "-" + the machine name; in JUCE's base64 form
    ("160." and 214 characters). Draws from its own random generator. */
juce::String makeSupportLogTag();

/** The 160 bytes of a support tag before encoding.
    @param machineName  cut to 157 characters, and to whole characters that fit the tag
    @param random       the generator for the letters and the name's place */
juce::MemoryBlock makeSupportLogTagBytes (const juce::String& machineName, juce::Random& random);

//==============================================================================
/** The computer's name, at most 127 characters. */
juce::String getMachineName();

/** Two lower-case hexadecimal digits, zero-filled (the value's low byte). */
juce::String toHex2 (int value);

/** Sixteen lower-case hexadecimal digits, zero-filled. */
juce::String toHex16 (juce::uint64 value);

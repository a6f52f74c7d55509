#pragma once

#include "core/processor/ZuJuceProcessorBase.h"

#include <optional>

/**
    What the overlay menu says and reaches outside the plug-in: the maker's
    texts, the "hotlink.php" address, the feedback page's address, fetching
    a page's text with a bounded wait, version numbers, and the credits'
    order.

    The web service is wherever zu::platform::webServiceAddress() points
    (a loopback server in tests); every query value is escaped.

    Threads: the message thread (the menu's pages); parseVersionNumber,
    the texts and the URL builders anywhere. fetchWebText blocks its caller
    for up to about twice its timeout.
*/
namespace zu::menu
{

/** The maker's rights line, shown by the menu's main page and Pivlo64's about box. */
extern const char* const rightsLine;

/** The label of the link to the maker's web site. */
extern const char* const webSiteLabel;

/** The support e-mail address named in the menu's messages. */
extern const char* const supportAddress;

/** The contributors every product credits before its own names. */
juce::StringArray getContributors();

/** How long a page fetch waits by default, in milliseconds. */
constexpr int defaultWebTimeoutMs = 5000;

/** The longest answer a page fetch reads. */
constexpr int maxWebAnswerBytes = 64 * 1024;

//==============================================================================
/** A leading decimal integer as C's atoi reads it (blanks, a sign, digits;
    0 when there is none), clamped to the 32-bit range instead of overflowing. */
int parseLeadingInt (const juce::String& text);

/** Four dot-separated numbers as one: ((a x 1000 + b) x 1000 + c) x 1000 + d.
    Missing parts count as 0, parts after the fourth are ignored, each part is
    read as a leading decimal integer (0 when there is none). "1.0.3.0" gives
    1000003000. A part outside 0..999 gives no version: it would run into the
    part before it ("1.0.1000.0" would equal "1.1.0.0"). */
std::optional<juce::int64> parseVersionNumber (const juce::String& text);

/** "WIN_" and the processor's wrapper-type text: the service's format key. */
juce::String getFormatQueryText (const ZuJuceProcessorBase& processor);

/** The service's "hotlink.php" address for a key, its query values escaped:
    id (the product's name), version, hotlink (the key), format, procdepth. */
juce::String buildHotlinkUrl (const ZuJuceProcessorBase& processor, const juce::String& key);

/** The OpenGL driver's strings, as an editor saw them in its first frame. */
struct GlDescription
{
    juce::String vendor, renderer, version;
};

/** The feedback page ("feedback/") with its query: product, version, os,
    format, host, cpu, ram and, with a GL description, gpu and ogl. */
juce::URL buildFeedbackUrl (const ZuJuceProcessorBase& processor, const std::optional<GlDescription>& gl);

/** The host name the feedback page shows: an Audio Unit hosting service
    stands for the application of its bundle identifier. */
juce::String getFeedbackHostName (const juce::String& hostAppName, const juce::String& bundleIdentifier);

/** The whole answer of a plain GET, or nothing when the address never
    resolves, the connection fails, the status is not 2xx, or no answer
    comes within the timeout; at most maxWebAnswerBytes are read, up to a
    zero byte, malformed UTF-8 read as U+FFFD. */
std::optional<juce::String> fetchWebText (const juce::String& url, int timeoutMs);

/** What an update check found. */
enum class UpdateCheckResult
{
    errorContactingServer,
    newerVersionAvailable,
    haveCurrentVersion,
    havePreReleaseVersion
};

/** Reads the service's version list: comma-separated tokens (a double-quoted
    run is one token, none trimmed) in which the token after the first one
    equal to "VERSION_" + the update code is that product's version. No
    answer, no such token, or nothing after it (the last token, or an empty
    one) is an error, and so is a version either side that
    parseVersionNumber refuses; otherwise the own version is compared with
    the server's. */
UpdateCheckResult evaluateVersionAnswer (const std::optional<juce::String>& answer, const juce::String& updateCode, const juce::String& ownVersion);

//==============================================================================
/** Shuffles the names in place: each position from the first to the last
    swaps with the one random.nextInt (count) picks. */
void shuffleCredits (juce::StringArray& names, juce::Random& random);

} // namespace zu::menu

#include "editor/menu/ZuMenuWebLinks.h"

#include "core/product/ZuProductInfo.h"
#include "core/system/ZuHost.h"
#include "core/system/ZuOperatingSystem.h"
#include "core/text/ZuUtf8.h"

#include <zu_platform/ZuWebService.h>

#include <limits>

namespace zu::menu
{

const char* const rightsLine = "Copyright (c) 2023 Tovian Audio. All rights reserved.";
const char* const webSiteLabel = "Tovian Audio on the web";
const char* const supportAddress = "support@tovian-audio.invalid";

juce::StringArray getContributors()
{
    return { "Mara Ellison", "Tobias Renk", "Ines Calloway", "Jory Haddad", "Priya Anand", "Lucas Ferreira", "Hanne Solberg", "Aurelio Marchetti" };
}

//==============================================================================
int parseLeadingInt (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    juce::int64 value = 0;
    while (p.isDigit())
    {
        value = value * 10 + (p.getAndAdvance() - '0');
        if (value > (juce::int64) std::numeric_limits<int>::max() + 1)
            break;
    }

    if (negative)
        value = -value;
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

namespace
{
juce::String escaped (const juce::String& value)
{
    return juce::URL::addEscapeChars (value, true);
}
} // namespace

std::optional<juce::int64> parseVersionNumber (const juce::String& text)
{
    juce::StringArray parts;
    parts.addTokens (text, ".", "\"");
    while (parts.size() < 4)
        parts.add ("0");

    juce::int64 result = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int part = parseLeadingInt (parts[i]);
        if (part < 0 || part > 999)
            return std::nullopt;
        result = result * 1000 + part;
    }
    return result;
}

juce::String getFormatQueryText (const ZuJuceProcessorBase& processor)
{
    return "WIN_" + processor.getWrapperTypeText();
}

juce::String buildHotlinkUrl (const ZuJuceProcessorBase& processor, const juce::String& key)
{
    const auto& product = processor.getProductInfo();
    return juce::String (zu::platform::webServiceAddress())
           + "hotlink.php?id=" + escaped (product.name)
           + "&version=" + escaped (product.version)
           + "&hotlink=" + escaped (key)
           + "&format=" + escaped (getFormatQueryText (processor))
           + "&procdepth=" + escaped (juce::String ("32") + "64");
}

juce::String getFeedbackHostName (const juce::String& hostAppName, const juce::String& bundleIdentifier)
{
    if (! hostAppName.contains ("AUHostingServiceXPC"))
        return hostAppName;

    if (bundleIdentifier == "com.apple.logic.pro")
        return "Logic Pro X";
    if (bundleIdentifier == "com.apple.mainstage")
        return "Mainstage";
    if (bundleIdentifier == "com.apple.garageband")
        return "Garage Band";
    return "Final Cut Pro";
}

juce::URL buildFeedbackUrl (const ZuJuceProcessorBase& processor, const std::optional<GlDescription>& gl)
{
    const auto& product = processor.getProductInfo();
    const auto cpu = juce::SystemStats::getCpuVendor() + " " + juce::String (juce::SystemStats::getNumCpus()) + " cores "
                     + juce::String (juce::SystemStats::getCpuSpeedInMegahertz()) + " MHz";

    // No bundle identifiers outside macOS.
    auto url = juce::URL (juce::String (zu::platform::webServiceAddress()) + "feedback/")
                   .withParameter ("product", product.feedbackId)
                   .withParameter ("version", product.version)
                   .withParameter ("os", getOperatingSystemName())
                   .withParameter ("format", processor.getWrapperTypeText())
                   .withParameter ("host", getFeedbackHostName (getHostAppName(), {}))
                   .withParameter ("cpu", cpu)
                   .withParameter ("ram", juce::String (juce::SystemStats::getMemorySizeInMegabytes() + 1) + " MBs");

    if (gl.has_value())
        url = url.withParameter ("gpu", gl->vendor + " " + gl->renderer).withParameter ("ogl", gl->version);

    return url;
}

std::optional<juce::String> fetchWebText (const juce::String& address, int timeoutMs)
{
    const juce::URL url (address);
    if (zu::platform::isNeverResolvingHost (url.getDomain().toStdString()))
        return std::nullopt;

    int status = 0;
    auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                             .withConnectionTimeoutMs (timeoutMs)
                                             .withStatusCode (&status)
                                             .withNumRedirectsToFollow (2));
    if (stream == nullptr || status < 200 || status > 299)
        return std::nullopt;

    // Each read waits up to the timeout; a server that trickles its answer
    // is cut off once the timeout has passed in total.
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    juce::MemoryBlock answer;
    char buffer[4096];
    while (! stream->isExhausted() && (int) answer.getSize() < maxWebAnswerBytes)
    {
        const int wanted = juce::jmin ((int) sizeof (buffer), maxWebAnswerBytes - (int) answer.getSize());
        const int got = stream->read (buffer, wanted);
        if (got <= 0)
            break;
        answer.append (buffer, (size_t) got);
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            break;
    }

    // Not UTF-8 we can trust: JUCE's String would read past malformed sequences.
    return zu::stringFromUntrustedUtf8 (static_cast<const char*> (answer.getData()), answer.getSize());
}

UpdateCheckResult evaluateVersionAnswer (const std::optional<juce::String>& answer, const juce::String& updateCode, const juce::String& ownVersion)
{
    if (! answer.has_value())
        return UpdateCheckResult::errorContactingServer;

    juce::StringArray tokens;
    tokens.addTokens (*answer, ",", "\"");
    const int entry = tokens.indexOf ("VERSION_" + updateCode);

    // An entry without a version is no answer (not version 0, which would
    // call every installed version a pre-release).
    if (entry < 0 || entry + 1 >= tokens.size() || tokens[entry + 1].trim().isEmpty())
        return UpdateCheckResult::errorContactingServer;

    const auto server = parseVersionNumber (tokens[entry + 1]);
    const auto own = parseVersionNumber (ownVersion);
    if (! server.has_value() || ! own.has_value())
        return UpdateCheckResult::errorContactingServer;

    if (*own < *server)
        return UpdateCheckResult::newerVersionAvailable;
    return *own == *server ? UpdateCheckResult::haveCurrentVersion : UpdateCheckResult::havePreReleaseVersion;
}

//==============================================================================
void shuffleCredits (juce::StringArray& names, juce::Random& random)
{
    const int count = names.size();
    for (int i = 0; i < count; ++i)
        names.getReference (i).swapWith (names.getReference (random.nextInt (count)));
}

} // namespace zu::menu

#include "ZuLoopbackHttpServer.h"
#include "ZuMenuTestSupport.h"
#include "ZuScopedEnv.h"
#include "ZuTestProcessor.h"

#include <core/product/ZuProductInfo.h>
#include <editor/menu/ZuMenuWebLinks.h>

#include <fstream>
#include <gtest/gtest.h>

using namespace zu::test;
using namespace zu::menu;

namespace
{
/** The machine's memory in MiB as the kernel reports it (/proc/meminfo). */
juce::int64 memTotalMiB()
{
    std::ifstream in ("/proc/meminfo");
    std::string label;
    juce::int64 kiB = 0;
    in >> label >> kiB;
    return label == "MemTotal:" ? kiB / 1024 : -1;
}

/** A test processor as a VST3 instance; the product must outlive it. */
std::unique_ptr<ZuTestProcessor> makeVst3Processor (const ZuProductInfo& product)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<ZuTestProcessor> (product);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

ZuProductInfo awkwardProduct()
{
    auto product = testProduct();
    product.name = "Tovian & Co+ 100%";
    product.version = "1.3.1.0";
    product.feedbackId = "Brix el/1";
    return product;
}
} // namespace

TEST (ZuMenuWebLinksTest, VersionNumbers)
{
    struct Case
    {
        const char* text;
        std::optional<juce::int64> expected;
    };
    const Case cases[] = {
        { "1.0.3.0", 1000003000 },
        { "1.0.3", 1000003000 },
        { "1.2", 1002000000 },
        { "1.0.10.0", 1000010000 },
        { "1.3.1.0", 1003001000 },
        { "", 0 },
        { "garbage", 0 },
        { "1.2.3.4.5", 1002003004 },
        { "1.2.3.4.1000", 1002003004 }, // parts after the fourth are ignored
        { " 2.x.7", 2000007000 },
        { "3a.4", 3004000000 },
        { "\"1.2\".3", 3000000 }, // a quoted run is one part, and not a number
        { "999.999.999.999", 999999999999 },
        // A part outside 0..999 would run into the one before it.
        { "1.0.1000.0", std::nullopt },
        { "1.1.0.0", 1001000000 },
        { "1000", std::nullopt },
        { "1.0.0.1000", std::nullopt },
        { "-1", std::nullopt },
        { "99999999999.0.0.1", std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parseVersionNumber (c.text), c.expected);
    }
    EXPECT_LT (*parseVersionNumber ("1.0.3.0"), *parseVersionNumber ("1.0.10.0"));
}

TEST (ZuMenuWebLinksTest, TheHotlinkEscapesEveryValueAndKeepsItsFieldOrder)
{
    ScopedEnv service ("ZU_WEB_SERVICE_URL", "http://127.0.0.1:9/svc");
    const auto product = awkwardProduct();
    auto processor = makeVst3Processor (product);

    EXPECT_EQ (getFormatQueryText (*processor), "WIN_VST3");

    const auto url = buildHotlinkUrl (*processor, "GET_VERSIONS");
    SCOPED_TRACE (url);
    EXPECT_TRUE (url.startsWith ("http://127.0.0.1:9/svc/hotlink.php?id=Tovian%20%26%20Co%2B%20100%25&version=1.3.1.0&hotlink=GET_VERSIONS"));
    EXPECT_FALSE (url.containsChar (' '));

    const auto fields = decodedQuery (url);
    EXPECT_EQ (fieldNames (fields), juce::StringArray ({ "id", "version", "hotlink", "format", "procdepth" }));
    ASSERT_EQ (fields.size(), 5u);
    EXPECT_EQ (fields[0].second, product.name);
    EXPECT_EQ (fields[3].second, "WIN_VST3");
    EXPECT_EQ (fields[4].second, "3264");
}

TEST (ZuMenuWebLinksTest, TheFeedbackPageCarriesNineFieldsWithTheMachineAndTheDriver)
{
    ScopedEnv service ("ZU_WEB_SERVICE_URL", "http://127.0.0.1:9/");
    const auto product = awkwardProduct(); // the processor keeps a reference
    auto processor = makeVst3Processor (product);

    const auto withGl = buildFeedbackUrl (*processor, GlDescription { "Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", "4.5 (Compatibility Profile) Mesa 22.3.6" });
    const auto text = withGl.toString (true);
    EXPECT_TRUE (text.startsWith ("http://127.0.0.1:9/feedback/?"));

    const auto fields = decodedQuery (text);
    EXPECT_EQ (fieldNames (fields), juce::StringArray ({ "product", "version", "os", "format", "host", "cpu", "ram", "gpu", "ogl" }));
    ASSERT_EQ (fields.size(), 9u);
    EXPECT_EQ (fields[0].second, "Brix el/1");
    EXPECT_EQ (fields[1].second, "1.3.1.0");
    EXPECT_FALSE (fields[2].second.isEmpty());
    EXPECT_EQ (fields[3].second, "VST3") << "no WIN_ here";
    EXPECT_TRUE (fields[5].second.containsWholeWord ("cores") && fields[5].second.endsWith (" MHz"));
    EXPECT_EQ (fields[6].second, juce::String (memTotalMiB() + 1) + " MBs");
    EXPECT_EQ (fields[7].second, "Mesa llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ (fields[8].second, "4.5 (Compatibility Profile) Mesa 22.3.6");

    const auto withoutGl = decodedQuery (buildFeedbackUrl (*processor, std::nullopt).toString (true));
    EXPECT_EQ (fieldNames (withoutGl), juce::StringArray ({ "product", "version", "os", "format", "host", "cpu", "ram" }));
}

TEST (ZuMenuWebLinksTest, AudioUnitHostingServicesAreNamedByTheirBundle)
{
    EXPECT_EQ (getFeedbackHostName ("Reaper", "com.apple.logic.pro"), "Reaper");
    EXPECT_EQ (getFeedbackHostName ("AUHostingServiceXPC_arrow", "com.apple.logic.pro"), "Logic Pro X");
    EXPECT_EQ (getFeedbackHostName ("AUHostingServiceXPC", "com.apple.mainstage"), "Mainstage");
    EXPECT_EQ (getFeedbackHostName ("AUHostingServiceXPC", "com.apple.garageband"), "Garage Band");
    EXPECT_EQ (getFeedbackHostName ("AUHostingServiceXPC", ""), "Final Cut Pro");
}

TEST (ZuMenuWebLinksTest, FetchingReadsTheAnswerOrGivesUpWithinItsTimeout)
{
    // A loopback server answers well within this, even on a busy machine.
    constexpr int answerTimeoutMs = 10000;
    ZuLoopbackHttpServer server ("VERSION_A,1.0,VERSION_B,2.0");
    const auto answer = fetchWebText (juce::String (server.getAddress()) + "hotlink.php?id=a%20b", answerTimeoutMs);
    ASSERT_TRUE (answer.has_value());
    EXPECT_EQ (*answer, "VERSION_A,1.0,VERSION_B,2.0");
    ASSERT_EQ (server.getRequests().size(), 1u);
    EXPECT_EQ (server.getRequests()[0], "GET /hotlink.php?id=a%20b HTTP/1.1");

    // Malformed UTF-8 (here a cut-off sequence at the end) is read safely.
    ZuLoopbackHttpServer broken ("\xff\xfeVERSION_Brixel,1.0\xc3");
    const auto odd = fetchWebText (juce::String (broken.getAddress()), answerTimeoutMs);
    ASSERT_TRUE (odd.has_value());
    EXPECT_TRUE (odd->contains ("VERSION_Brixel,1.0"));
    EXPECT_EQ (evaluateVersionAnswer (odd, "Brixel", "1.0"), UpdateCheckResult::errorContactingServer) << "the name token holds the odd bytes";

    // Nobody listening: refused at once.
    EXPECT_FALSE (fetchWebText ("http://127.0.0.1:1/hotlink.php", 2000).has_value());

    // A never-resolving host fails without asking DNS: long before its timeout.
    const auto before = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (fetchWebText ("http://www.tovian-audio.invalid/hotlink.php", 30000).has_value());
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 15000.0);

    // A server that accepts and never answers: given up after the timeout.
    ZuLoopbackHttpServer silent ("", true);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE (fetchWebText (juce::String (silent.getAddress()) + "x", 300).has_value());
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_GE (elapsed, 250.0);
    EXPECT_LT (elapsed, 3000.0);
}

TEST (ZuMenuWebLinksTest, TheCreditsShuffleFollowsItsRandomSource)
{
    const auto names = getContributors();
    ASSERT_GE (names.size(), 6);

    auto shuffled = [&] (juce::int64 seed) {
        auto copy = names;
        juce::Random random (seed);
        shuffleCredits (copy, random);
        return copy;
    };

    const auto a = shuffled (1), b = shuffled (2);
    EXPECT_EQ (a, shuffled (1)) << "one seed, one order";
    EXPECT_NE (a, b) << "two seeds, two orders";
    for (const auto& order : { a, b })
    {
        auto sortedOrder = order, sortedNames = names;
        sortedOrder.sort (false);
        sortedNames.sort (false);
        EXPECT_EQ (sortedOrder, sortedNames) << "the same names";
    }
}

TEST (ZuMenuWebLinksTest, TheVersionListIsReadTokenByToken)
{
    using R = UpdateCheckResult;
    struct Case
    {
        const char* name;
        std::optional<juce::String> answer;
        R expected;
    };
    const std::vector<Case> cases = {
        { "no answer", std::nullopt, R::errorContactingServer },
        { "empty", juce::String(), R::errorContactingServer },
        { "garbage", juce::String ("<html>502 Bad Gateway</html>"), R::errorContactingServer },
        { "newer", juce::String ("VERSION_Vorn,9.9.9.9,VERSION_Brixel,1.3.2.0"), R::newerVersionAvailable },
        { "same, missing parts are 0", juce::String ("VERSION_Brixel,1.3.1"), R::haveCurrentVersion },
        { "older", juce::String ("VERSION_Brixel,1.2.9.9"), R::havePreReleaseVersion },
        { "only the token right after counts", juce::String ("VERSION_Vorn,VERSION_Brixel,1.3.1.0,2.0.0.0"), R::haveCurrentVersion },
        { "a blank before the name does not match", juce::String (" VERSION_Brixel,9.0"), R::errorContactingServer },
        { "case matters", juce::String ("version_brixel,9.0"), R::errorContactingServer },
        { "the entry last: no version", juce::String ("VERSION_Vorn,1.0,VERSION_Brixel"), R::errorContactingServer },
        { "an empty version", juce::String ("VERSION_Brixel,,1.0"), R::errorContactingServer },
        { "a quoted run is one token", juce::String ("\"a,VERSION_Brixel\",0.1,VERSION_Brixel,1.10"), R::newerVersionAvailable },
        { "a part of 1000: no version", juce::String ("VERSION_Brixel,1.2.1000.0"), R::errorContactingServer },
        { "a negative part: no version", juce::String ("VERSION_Brixel,1.-3.1.0"), R::errorContactingServer },
        { "999 is a part", juce::String ("VERSION_Brixel,1.3.1.999"), R::newerVersionAvailable },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (evaluateVersionAnswer (c.answer, "Brixel", "1.3.1.0"), c.expected);
    }

    // An own version that reads as none compares with nothing.
    EXPECT_EQ (evaluateVersionAnswer (juce::String ("VERSION_Brixel,1.3.1.0"), "Brixel", "1.3.1000.0"), R::errorContactingServer);
}

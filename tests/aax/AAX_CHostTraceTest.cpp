/*
 * Tests the process-wide AAX_CHostTrace. Before startTrace, lines and assertions are dropped while
 * Trace still reports success. Set installs services only once, and Set (nullptr) clears them,
 * even twice in a row. Each line is formatted printf-style, prefixed with its priority in
 * hexadecimal and cut to 511 characters. A formatting failure sends nothing, and AAX_VHostServices
 * on a host without a component factory answers AAX_ERROR_NULL_OBJECT.
 */
#include "ZuAaxTest.h"

#include "AAX_VHostServices.h"

#include <clocale>
#include <cwchar>

using AAX_CHostTraceTest = ZuAaxTest;

TEST_F (AAX_CHostTraceTest, LinesBeforeStartupAreDropped)
{
    EXPECT_EQ (AAX_CHostTrace::Services(), nullptr);
    EXPECT_EQ (AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, "lost %d", 1), AAX_SUCCESS);
    AAX_CHostTrace::ReportAssertion ("file", 1, "lost");
    // The host log stays empty, so neither the trace line nor the assertion was sent anywhere.
    EXPECT_EQ (host().log().size(), 0u);
}

TEST_F (AAX_CHostTraceTest, StartupInstallsOnceAndShutdownRemoves)
{
    startTrace();
    auto* installed = AAX_CHostTrace::Services();
    ASSERT_NE (installed, nullptr);

    // A second start keeps the first services.
    AAX_CHostTrace::Set (host().unknown());
    // The second Set leaves the installed pointer unchanged instead of replacing it.
    EXPECT_EQ (AAX_CHostTrace::Services(), installed);

    EXPECT_EQ (AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, "value %d of %s", 3, "x"), AAX_SUCCESS);
    AAX_CHostTrace::ReportAssertion ("AAX_CParameter", 834, "0 < numSteps");
    EXPECT_EQ (traceLines(), std::vector<std::string> { "0x08000000 value 3 of x" });
    EXPECT_EQ (assertions(), std::vector<std::string> { "AAX_CParameter:834 0 < numSteps" });
    EXPECT_EQ (host().log().last().args.back(), "1");

    AAX_CHostTrace::Set (nullptr);
    EXPECT_EQ (AAX_CHostTrace::Services(), nullptr);
    // Clearing an already empty slot is harmless and leaves it null.
    AAX_CHostTrace::Set (nullptr);
    EXPECT_EQ (AAX_CHostTrace::Services(), nullptr);
}

TEST_F (AAX_CHostTraceTest, LongLinesAreCutTo511Characters)
{
    startTrace();
    const std::string longText (600, 'a');
    AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, "%s", longText.c_str());
    ASSERT_EQ (traceLines().size(), 1u);
    // The 600 characters shrink to 511 after the priority prefix.
    EXPECT_EQ (traceLines()[0], "0x08000000 " + std::string (511, 'a'));
}

TEST_F (AAX_CHostTraceTest, AFormattingErrorSendsNothing)
{
    startTrace();
    // A wide character the C locale cannot write makes the formatter fail.
    const char* previous = std::setlocale (LC_CTYPE, "C");
    // setlocale's returned name may be overwritten by later calls, so it is copied into a string
    // before the locale changes again.
    const std::string restore = previous != nullptr ? previous : "C";
    const wchar_t unwritable[] = { 0x00E9, 0 };
    EXPECT_EQ (AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, "%ls", unwritable), AAX_ERROR_TRACE_FORMAT);
    std::setlocale (LC_CTYPE, restore.c_str());
    EXPECT_TRUE (traceLines().empty());
}

TEST_F (AAX_CHostTraceTest, AHostWithoutFactoryAnswersNullObject)
{
    ZuAaxStandInHost::Options options;
    // Without a component factory the services have nothing to create trace objects from.
    options.componentFactory = false;
    makeHost (options);

    AAX_VHostServices services (host().unknown());
    EXPECT_EQ (services.Trace (1, "x"), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (services.ReportAssertion ("f", 1, "c", 1), AAX_ERROR_NULL_OBJECT);
}

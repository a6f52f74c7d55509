#include "ZuAaxRegistration.h"
#include "ZuAaxTestBusProcessor.h"
#include "ZuAaxTestIdentity.h"
#include "../ZuAaxTest.h"

#include "ZuAaxHostCollection.h"

#include <stdexcept>

using namespace zu::aax;
using zu::aax::test::makeTestProcessor;
using zu::aax::test::testIdentity;
using Set = juce::AudioChannelSet;
using Lines = std::vector<std::string>;

namespace
{
juce::AudioProcessor* stereoProcessor()
{
    return new ZuAaxTestBusProcessor (ZuAaxTestBusProcessor::Buses().withInput ("In", Set::stereo()).withOutput ("Out", Set::stereo()),
                                      [] (const juce::AudioProcessor::BusesLayout& l) { return l.getMainInputChannelSet() == Set::stereo() && l.getMainOutputChannelSet() == Set::stereo(); });
}

class ZuAaxRegistrationTest : public ZuAaxTest
{
protected:
    void SetUp() override
    {
        ZuAaxTest::SetUp();
        makeTestProcessor = stereoProcessor;
    }

    void TearDown() override
    {
        makeTestProcessor = nullptr;
        ZuAaxTest::TearDown();
    }
};
} // namespace

TEST_F (ZuAaxRegistrationTest, HandsTheHostItsPlugInDefinition)
{
    startTrace();
    IACFUnknown* definition = nullptr;
    // Registered with empty callbacks.
    EXPECT_EQ (AAXRegisterPlugin (host().unknown(), &definition, testIdentity, {}), AAX_SUCCESS);
    ASSERT_NE (definition, nullptr);
    EXPECT_EQ (ZuAaxHostObjectBase::nameOf (definition), "collection#1.definition");
    // A successful registration adds no trace lines.
    EXPECT_EQ (traceLines(), Lines());
    definition->Release();
}

TEST_F (ZuAaxRegistrationTest, FailuresAreTracedAndReturned)
{
    startTrace();
    ZuAaxStandInHost::Options noFactory;
    noFactory.componentFactory = false;

    struct Case
    {
        const char* name;
        std::function<juce::AudioProcessor*()> make;
        bool factory;
        AAX_Result refuseAddEffect;
        AAX_Result expected;
    };
    // The three cases are: a host without a component factory, a collection that refuses adding
    // the effect, and a processor factory that throws.
    const Case cases[] {
        { "no component factory", stereoProcessor, false, 0, AAX_ERROR_NULL_OBJECT },
        { "effect refused", stereoProcessor, true, -20035, -20035 },
        { "processor throws", []() -> juce::AudioProcessor* { throw std::runtime_error ("no processor"); }, true, 0, AAX_ERROR_UNKNOWN_EXCEPTION },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        makeTestProcessor = c.make;
        // Trace lines accumulate across cases, so the count is taken first and only this case's
        // lines are compared.
        const size_t linesBefore = traceLines().size();
        {
            ZuAaxStandInHost registrar (c.factory ? ZuAaxStandInHost::Options() : noFactory);
            if (c.refuseAddEffect != 0)
                registrar.componentFactory()->offer (zu::aax::uid::collectionComponent, [&registrar, refuse = c.refuseAddEffect] {
                    auto* collection = new ZuAaxHostCollection (registrar.log(), "collection#1", { 1 });
                    collection->setResult (5, refuse);
                    return collection->unknown();
                });

            // The definition is seeded with a non-null pointer so the check below shows that
            // failure writes null into it.
            IACFUnknown* definition = reinterpret_cast<IACFUnknown*> (&registrar);
            EXPECT_EQ (AAXRegisterPlugin (registrar.unknown(), &definition, testIdentity, {}), c.expected);
            EXPECT_EQ (definition, nullptr);
            // Every host object handed out during the failed registration must have been released.
            EXPECT_EQ (registrar.unreleased(), Lines());
        }

        const auto lines = traceLines();
        const Lines added (lines.begin() + (long) linesBefore, lines.end());
        // A foreign exception traces one line. An AAX error traces two: the throw inside the
        // checked result, then the catch.
        if (c.expected == AAX_ERROR_UNKNOWN_EXCEPTION)
            EXPECT_EQ (added, (Lines { "0x08000000 AAXRegisterPlugin exception caught: no processor" }));
        else
        {
            const std::string text = c.expected == AAX_ERROR_NULL_OBJECT ? "AAX_ERROR_NULL_OBJECT (-20004)" : "AAX_ERROR_DUPLICATE_EFFECT_ID (-20035)";
            EXPECT_EQ (added, (Lines { "0x04000000 AAX_CheckedResult - throwing " + text, "0x08000000 AAXRegisterPlugin exception caught: " + text }));
        }
    }
}

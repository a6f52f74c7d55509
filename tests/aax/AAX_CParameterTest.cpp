/*
 * Tests the templated parameter: its defaults, the mapping between normalized values and steps,
 * and host assertions for bad step counts and long IDs. It also covers shortened names and
 * conversions that answer only for the parameter's own value type. With an automation delegate, a
 * change goes to the host as a touch, set and release request, and the value moves only when the
 * host confirms through UpdateNormalizedValue. Without a delegate, a change takes effect at once.
 * Texts come from the display delegate and values from the taper delegate, and swapping either one
 * changes how later values and confirmations behave.
 */
#include "ZuAaxTest.h"

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_VAutomationDelegate.h"

#include <cmath>
#include <limits>

namespace
{
using Taper = AAX_CLinearTaperDelegate<float, 0>;
using Display = AAX_CNumberDisplayDelegate<float, 3, 0>;

// Builds a float parameter on a linear 0 to 1 taper with a three-decimal display; the ID can
// differ from the fixed name "Gain".
std::unique_ptr<AAX_CParameter<float>> makeGain (float defaultValue = 0.25f, const char* id = "Gain")
{
    return std::make_unique<AAX_CParameter<float>> (id, AAX_CString ("Gain"), defaultValue, Taper (0.0f, 1.0f), Display(), true);
}

std::unique_ptr<AAX_CParameter<bool>> makeBypass()
{
    // Builds a bool parameter whose display reads "bypass" for false and "on" for true.
    return std::make_unique<AAX_CParameter<bool>> ("MasterBypassID", AAX_CString ("Master Bypass"), false, AAX_CBinaryTaperDelegate<bool>(), AAX_CBinaryDisplayDelegate<bool> ("bypass", "on"), true);
}

using AAX_CParameterTest = ZuAaxTest;
} // namespace

TEST_F (AAX_CParameterTest, ANewParameterHasItsDefaultAnd128Steps)
{
    const auto gain = makeGain();
    EXPECT_STREQ (gain->Identifier(), "Gain");
    EXPECT_STREQ (gain->Name().Get(), "Gain");
    EXPECT_TRUE (gain->Automatable());
    EXPECT_EQ (gain->GetType(), 1);
    EXPECT_EQ (gain->GetOrientation(), 0);
    EXPECT_EQ (gain->GetNumberOfSteps(), 128u);
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 0.25);
    EXPECT_DOUBLE_EQ (gain->GetNormalizedDefaultValue(), 0.25);
    // 31.75 is 0.25 times 127, the step count minus one.
    EXPECT_EQ (gain->GetStepValue(), 32u); // 31.75 + 0.5, truncated

    // The cloned value keeps the ID and the value. A getter of the wrong type returns false and
    // leaves its output untouched.
    std::unique_ptr<AAX_IParameterValue> value (gain->CloneValue());
    float read = 0;
    EXPECT_STREQ (value->Identifier(), "Gain");
    EXPECT_TRUE (value->GetValueAsFloat (&read));
    EXPECT_EQ (read, 0.25f);
    bool asBool = true;
    EXPECT_FALSE (value->GetValueAsBool (&asBool));
    EXPECT_TRUE (asBool);
}

TEST_F (AAX_CParameterTest, StepsRoundToTheNearestHalvesUp)
{
    struct Case
    {
        uint32_t steps;
        double normalized;
        uint32_t step;
    };
    // Each case computes normalized × (steps − 1) + 0.5, truncates it and holds it to 0 … steps −
    // 1. With 4 steps, 1/6 gives 0.5 + 0.5 = 1, and 2.0 gives 6.5, held to 3; NaN also ends at the
    // top step. With 1 step, 0.7 gives 0.
    const Case cases[] {
        { 128, 0.25, 32 },
        { 4, 0.5, 2 },
        { 4, 1.0 / 6.0, 1 },
        { 4, -0.1, 0 },
        { 4, 2.0, 3 },
        { 4, std::numeric_limits<double>::quiet_NaN(), 3 },
        { 2, 0.49, 0 },
        { 2, 0.5, 1 },
        { 1, 0.7, 0 },
    };
    auto gain = makeGain();
    for (const auto& c : cases)
    {
        gain->SetNumberOfSteps (c.steps);
        EXPECT_EQ (gain->GetStepValueFromNormalizedValue (c.normalized), c.step) << c.steps << " steps, " << c.normalized;
    }

    gain->SetNumberOfSteps (4);
    // The reverse mapping is step ÷ (steps − 1), capped at 1: step 1 of 4 is 1/3, and step 9 gives
    // 1.
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValueFromStep (3), 1.0);
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValueFromStep (1), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValueFromStep (9), 1.0);
    gain->SetStepValue (2);
    // The value is a float, so the stored 2/3 is the float nearest to it.
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), (double) (float) (2.0 / 3.0));

    gain->SetNumberOfSteps (1);
    // With one step there is no range: any step maps to 0, and SetStepValue leaves the value as it
    // was.
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValueFromStep (3), 0.0);
    gain->SetStepValue (0);
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), (double) (float) (2.0 / 3.0));
}

TEST_F (AAX_CParameterTest, ZeroStepsAndLongIdsAreReportedToTheHost)
{
    // Collects the host assertions the parameter raises, in order, for assertions() below.
    startTrace();
    auto gain = makeGain();
    gain->SetNumberOfSteps (0);
    // A step count of zero is refused with an assertion, and the old count of 128 stays.
    EXPECT_EQ (gain->GetNumberOfSteps(), 128u);

    const std::string longId (40, 'x');
    const auto cut = makeGain (0.0f, longId.c_str());
    // A 40-character ID is cut to its first 31 characters, with one assertion.
    EXPECT_EQ (std::string (cut->Identifier()), std::string (31, 'x'));

    EXPECT_EQ (assertions(), (std::vector<std::string> { "AAX_CParameter:834 0 < numSteps", "AAX_CParameter:194 len < eParemeterDefaultMaxIdentifierSize" }));

    // 31 bytes fit exactly.
    const std::string fits (31, 'y');
    EXPECT_EQ (std::string (makeGain (0.0f, fits.c_str())->Identifier()), fits);
    // No third assertion appears, so 31 characters is the longest ID kept whole.
    EXPECT_EQ (assertions().size(), 2u);
}

TEST_F (AAX_CParameterTest, ShortenedNamesPickTheLongestThatFits)
{
    auto gain = makeGain();
    gain->SetName ("Output Level");
    gain->AddShortenedName ("OutL");
    gain->AddShortenedName ("Out Lvl!");
    gain->AddShortenedName ("OLvl"); // replaces the 4-character one

    struct Case
    {
        int32_t length;
        const char* expected;
    };
    // ShortenedName picks the longest name not over the length: 10 and 8 give the eight-character
    // "Out Lvl!", and 5 gives "OLvl". When none fits, as at 3, the shortest name is used. A length
    // of 12 or more, or -1, gives the full name.
    for (const auto& c : { Case { 10, "Out Lvl!" }, Case { 8, "Out Lvl!" }, Case { 5, "OLvl" }, Case { 3, "OLvl" }, Case { 12, "Output Level" }, Case { 40, "Output Level" }, Case { -1, "Output Level" } })
        EXPECT_STREQ (gain->ShortenedName (c.length).Get(), c.expected) << c.length;

    gain->ClearShortenedNames();
    // With the shortened names cleared, only the full name is left, whatever the length.
    EXPECT_STREQ (gain->ShortenedName (3).Get(), "Output Level");
}

TEST_F (AAX_CParameterTest, WithADelegateAChangeIsOnlyARequest)
{
    AAX_VAutomationDelegate automation (host().unknown());
    {
        auto gain = makeGain();
        gain->SetAutomationDelegate (&automation);

        EXPECT_TRUE (gain->SetValueWithFloat (0.75f));
        // The request is posted, but the value waits for the host.
        EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 0.25);

        // The host confirms: the value changes and is reported once.
        gain->UpdateNormalizedValue (0.75);
        // Confirming a value the parameter already has reports nothing, so only one "current Gain
        // 0.75" follows the first request.
        gain->UpdateNormalizedValue (0.75);
        EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 0.75);

        // A new taper (keeping the real value, so asking the host for it)
        // makes the next confirmation report again, unchanged or not.
        gain->SetTaperDelegate (Taper (0.0f, 1.0f), true);
        // SetTaperDelegate with true posts its own touch, set and release for 0.75, and this
        // unchanged confirmation then reports.
        gain->UpdateNormalizedValue (0.75);

        // So does a new display.
        gain->SetDisplayDelegate (Display());
    }
    // No confirmation follows the display change, so SetDisplayDelegate itself posts the last
    // "current Gain 0.75". The parameter dies at the end of the inner scope, before the delegate,
    // so "unregister Gain" comes last.
    EXPECT_EQ (automationCalls(), (std::vector<std::string> { "register Gain", "touch Gain", "set Gain 0.75", "release Gain", "current Gain 0.75", "touch Gain", "set Gain 0.75", "release Gain", "current Gain 0.75", "current Gain 0.75", "unregister Gain" }));
}

TEST_F (AAX_CParameterTest, WithoutADelegateAChangeTakesEffect)
{
    auto gain = makeGain();
    EXPECT_TRUE (gain->SetValueWithFloat (0.5f));
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 0.5);
    gain->SetNormalizedValue (2.0);
    // Normalized values are held to 0 … 1, so 2.0 gives 1.
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 1.0);

    // The default moves alone.
    gain->SetNormalizedDefaultValue (-3.0);
    // The default is held the same way, so -3 gives 0, and setting it leaves the current value
    // alone.
    EXPECT_DOUBLE_EQ (gain->GetNormalizedDefaultValue(), 0.0);
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 1.0);
    gain->SetToDefaultValue();
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 0.0);

    // A new taper keeps either the real value or the normalized position.
    gain->SetValueWithFloat (0.5f);
    gain->SetTaperDelegate (Taper (0.0f, 2.0f), true);
    // true keeps the real value 0.5, which sits at 0.25 on a 0 to 2 taper.
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 0.25);
    gain->SetTaperDelegate (Taper (0.0f, 4.0f), false);
    // false keeps the position 0.25, which is the value 1 on a 0 to 4 taper.
    EXPECT_DOUBLE_EQ (gain->GetNormalizedValue(), 0.25);
    EXPECT_EQ (gain->GetValue(), 1.0f);

    // A taper of another value type is ignored.
    gain->SetTaperDelegate (AAX_CBinaryTaperDelegate<bool>(), false);
    EXPECT_EQ (gain->GetValue(), 1.0f);
}

TEST_F (AAX_CParameterTest, DelegatesSwapAndUnregister)
{
    ZuAaxStandInHost second;
    AAX_VAutomationDelegate first (host().unknown());
    AAX_VAutomationDelegate other (second.unknown());

    auto gain = makeGain();
    gain->SetAutomationDelegate (&first);
    // Moving to another delegate unregisters the parameter from the first and registers it with
    // the second. The null delegate then unregisters it there too, and Touch reaches no host.
    gain->SetAutomationDelegate (&other);
    gain->SetAutomationDelegate (nullptr);
    gain->Touch();

    EXPECT_EQ (automationCalls(), (std::vector<std::string> { "register Gain", "unregister Gain" }));
    EXPECT_EQ (second.log().calls().size(), 2u);
    // Op 2 is the number the automation forwarding test gives UnregisterParameter, so the second
    // host logged a registration followed by an unregistration.
    EXPECT_EQ (second.log().calls()[1].op, 2);
}

TEST_F (AAX_CParameterTest, ConversionsAnswerOnlyForTheirOwnType)
{
    auto gain = makeGain();
    auto bypass = makeBypass();
    double normalized = -1;
    bool b = false;
    float f = -1;
    int32_t i = -1;
    double d = -1;

    // A float parameter converts only floats. The other conversions return false and leave
    // normalized at 0.5 and i and d at -1.
    EXPECT_TRUE (gain->GetNormalizedValueFromFloat (0.5f, &normalized));
    EXPECT_EQ (normalized, 0.5);
    EXPECT_FALSE (gain->GetNormalizedValueFromBool (true, &normalized));
    EXPECT_FALSE (gain->GetNormalizedValueFromInt32 (1, &normalized));
    EXPECT_FALSE (gain->GetNormalizedValueFromDouble (1.0, &normalized));
    EXPECT_EQ (normalized, 0.5);
    EXPECT_TRUE (gain->GetFloatFromNormalizedValue (0.5, &f));
    EXPECT_EQ (f, 0.5f);
    EXPECT_FALSE (gain->GetBoolFromNormalizedValue (1.0, &b));
    EXPECT_FALSE (gain->GetInt32FromNormalizedValue (1.0, &i));
    EXPECT_FALSE (gain->GetDoubleFromNormalizedValue (1.0, &d));
    EXPECT_FALSE (gain->SetValueWithBool (true));
    EXPECT_FALSE (gain->SetValueWithInt32 (1));
    EXPECT_FALSE (gain->SetValueWithDouble (1.0));
    EXPECT_FALSE (gain->GetValueAsBool (&b));
    EXPECT_FALSE (gain->GetValueAsInt32 (&i));
    EXPECT_FALSE (gain->GetValueAsDouble (&d));
    EXPECT_EQ (i, -1);
    EXPECT_EQ (d, -1);

    EXPECT_TRUE (bypass->GetNormalizedValueFromBool (true, &normalized));
    EXPECT_EQ (normalized, 1.0);
    EXPECT_FALSE (bypass->GetNormalizedValueFromFloat (0.5f, &normalized));
    // A normalized value of 0.001 already reads as true.
    EXPECT_TRUE (bypass->GetBoolFromNormalizedValue (0.001, &b));
    EXPECT_TRUE (b);
    EXPECT_FALSE (bypass->GetFloatFromNormalizedValue (1.0, &f));
    // The bool parameter refuses float input in the same way.
    EXPECT_FALSE (bypass->SetValueWithFloat (1.0f));
    EXPECT_TRUE (bypass->SetValueWithBool (true));
    EXPECT_TRUE (bypass->GetValueAsBool (&b));
    EXPECT_TRUE (b);
    EXPECT_FALSE (bypass->GetValueAsFloat (&f));
}

TEST_F (AAX_CParameterTest, TextsComeFromTheDisplay)
{
    auto gain = makeGain();
    AAX_CString text;
    EXPECT_TRUE (gain->GetValueString (&text));
    // The display writes three decimals, so 0.25 reads "0.250".
    EXPECT_STREQ (text.Get(), "0.250");
    EXPECT_TRUE (gain->GetValueStringOfLength (2, &text));
    // A length of 2 still gives the whole "0.250", while the length of 4 below cuts 0.5 to "0.50".
    EXPECT_STREQ (text.Get(), "0.250");
    EXPECT_TRUE (gain->GetStringFromNormalizedValueOfLength (0.5, 4, &text));
    EXPECT_STREQ (text.Get(), "0.50");
    EXPECT_TRUE (gain->GetStringFromNormalizedValue (0.0625, &text));
    // 0.0625 is written as "0.062", the same text AppendNumber gives in the string test.
    EXPECT_STREQ (text.Get(), "0.062");

    AAX_CString asInterface;
    EXPECT_TRUE (gain->GetValueAsString (&asInterface));
    EXPECT_STREQ (asInterface.Get(), "0.250");
    // A null output makes the call return false.
    EXPECT_FALSE (gain->GetValueAsString (nullptr));

    double normalized = -1;
    EXPECT_TRUE (gain->GetNormalizedValueFromString ("0.75", &normalized));
    EXPECT_EQ (normalized, 0.75);
    // Text that isn't a number fails and leaves normalized at 0.75.
    EXPECT_FALSE (gain->GetNormalizedValueFromString ("loud", &normalized));
    EXPECT_EQ (normalized, 0.75);
    // Parsing accepts leading spaces and a trailing unit.
    EXPECT_TRUE (gain->SetValueWithString (AAX_CString (" 0.125 dB")));
    EXPECT_EQ (gain->GetValue(), 0.125f);
    // A failed set leaves the value at 0.125.
    EXPECT_FALSE (gain->SetValueFromString ("x"));
    EXPECT_EQ (gain->GetValue(), 0.125f);

    // A reversed range never counts as holding a value.
    gain->SetTaperDelegate (Taper (1.0f, 0.0f), true);
    EXPECT_FALSE (gain->GetStringFromNormalizedValue (0.5, &text));
    // The call returns false yet still writes the text for 0.5.
    EXPECT_STREQ (text.Get(), "0.500");
}

TEST_F (AAX_CParameterTest, TheBypassReadsItsTwoWordsExactly)
{
    auto bypass = makeBypass();
    struct Case
    {
        const char* text;
        bool ok;
        double normalized;
    };
    // Only the exact lowercase words parse. Other spellings and empty text return false and leave
    // normalized untouched.
    for (const auto& c : { Case { "on", true, 1.0 }, Case { "bypass", true, 0.0 }, Case { "On", false, -1.0 }, Case { "Bypass", false, -1.0 }, Case { "", false, -1.0 } })
    {
        double normalized = -1.0;
        EXPECT_EQ (bypass->GetNormalizedValueFromString (c.text, &normalized), c.ok) << c.text;
        EXPECT_EQ (normalized, c.normalized) << c.text;
    }

    AAX_CString text;
    // The words come back whole for every length asked here, including -1 and 0.
    for (int32_t length : { -1, 0, 2, 6, 30 })
    {
        EXPECT_TRUE (bypass->GetStringFromNormalizedValueOfLength (1.0, length, &text));
        EXPECT_STREQ (text.Get(), "on");
        EXPECT_TRUE (bypass->GetStringFromNormalizedValueOfLength (0.0, length, &text));
        EXPECT_STREQ (text.Get(), "bypass");
    }
}

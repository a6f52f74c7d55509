/*
 * Tests the parameter store. Parameters are added in order and found by exact ID or by position. A
 * parameter is refused when it is null or when its ID is already held. Parameters are registered
 * with an automation delegate only while one is set. Ownership moves to the store only when
 * AddParameter succeeds.
 */
#include "ZuAaxTest.h"

#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CParameterStore.h"
#include "AAX_VAutomationDelegate.h"

namespace
{
using AAX_CParameterStoreTest = ZuAaxTest;

// Returns an owning raw pointer to a float parameter named after its ID, with default 0 on a
// linear 0 to 1 taper; the store takes it over once added.
AAX_IParameter* makeParameter (const char* id)
{
    return new AAX_CParameter<float> (id, AAX_CString (id), 0.0f, AAX_CLinearTaperDelegate<float, 0> (0.0f, 1.0f), AAX_CNumberDisplayDelegate<float, 3, 0>(), true);
}
} // namespace

TEST_F (AAX_CParameterStoreTest, FindsParametersByIdAndPosition)
{
    AAX_CParameterStore store;
    for (const char* id : { "Gain", "Trim", "Mode" })
        EXPECT_TRUE (store.AddParameter (makeParameter (id)));

    EXPECT_EQ (store.NumParameters(), 3);
    // Indexes follow insertion order. Lookups are case-sensitive and match the whole ID, so
    // "mode", "Gai" and "Trim " all miss.
    EXPECT_EQ (store.FindParameterIndex ("Mode"), 2);
    EXPECT_EQ (store.FindParameterIndex ("mode"), -1);
    EXPECT_EQ (store.FindParameterIndex ("Gai"), -1);
    EXPECT_EQ (store.FindParameterIndex (nullptr), -1);
    EXPECT_STREQ (store.FindParameter ("Trim")->Identifier(), "Trim");
    EXPECT_EQ (store.FindParameter ("Trim "), nullptr);
    EXPECT_EQ (store.FindParameter (nullptr), nullptr);
    EXPECT_EQ (store.Parameter (1), store.FindParameter ("Trim"));
    // Positions outside 0 to count minus 1 give nullptr.
    EXPECT_EQ (store.Parameter (3), nullptr);
    EXPECT_EQ (store.Parameter (-1), nullptr);
}

TEST_F (AAX_CParameterStoreTest, ADuplicateIdStaysWithTheCaller)
{
    AAX_CParameterStore store;
    auto* first = makeParameter ("Gain");
    std::unique_ptr<AAX_IParameter> second (makeParameter ("Gain"));
    EXPECT_TRUE (store.AddParameter (first));
    // The refused duplicate stays owned by the unique_ptr, and the first parameter keeps the ID.
    EXPECT_FALSE (store.AddParameter (second.get()));
    EXPECT_FALSE (store.AddParameter (nullptr));
    EXPECT_EQ (store.NumParameters(), 1);
    EXPECT_EQ (store.FindParameter ("Gain"), first);
}

TEST_F (AAX_CParameterStoreTest, ParametersRegisterAndUnregisterWithTheDelegate)
{
    AAX_VAutomationDelegate automation (host().unknown());
    {
        AAX_CParameterStore store;
        store.AddParameter (makeParameter ("Before"));
        // "Before" was added while no delegate was set; the expected log shows it is neither
        // registered now nor unregistered later.
        store.SetAutomationDelegate (&automation);
        store.AddParameter (makeParameter ("Gain"));
        store.AddParameter (makeParameter ("Trim"));
        // Unregisters in insertion order and leaves the store empty.
        store.RemoveAllParameters();
        EXPECT_EQ (store.NumParameters(), 0);
        EXPECT_EQ (store.FindParameter ("Gain"), nullptr);
        store.AddParameter (makeParameter ("Mode"));
    }

    // The final "unregister Mode" comes from the store's destructor at the end of the inner scope,
    // which runs while the delegate still exists.
    EXPECT_EQ (automationCalls(), (std::vector<std::string> { "register Gain", "register Trim", "unregister Gain", "unregister Trim", "register Mode", "unregister Mode" }));
}

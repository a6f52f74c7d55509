#pragma once

#include "../ZuAaxTest.h"

#include "ZuAaxBundle.h"
#include "ZuAaxHostEffectDescriptor.h"

#include <memory>

/** One bundle of the build and what the tests expect of it. */
struct ZuAaxBundleCase
{
    const char* name;
    const char* path;
    int32_t parameterCount; // the product's plus the master bypass
};

/** A bundle loaded as an AAX host loads it, for one test: started,
    registered and instantiated through its entry points against the
    stand-in host; shut down at the end, when nothing of it may be left.

    Threads: the test's thread (the host's user-interface thread).
*/
class ZuAaxBundleFixture : public ZuAaxTest,
                           public ::testing::WithParamInterface<ZuAaxBundleCase>
{
protected:
    void SetUp() override
    {
        ZuAaxTest::SetUp();
        m_bundle = std::make_unique<ZuAaxBundle> (GetParam().path);
        ASSERT_TRUE (m_bundle->loaded()) << m_bundle->error();
    }

    void TearDown() override
    {
        if (m_bundle != nullptr && m_bundle->loaded())
        {
            EXPECT_EQ (m_bundle->shutdown (nullptr), AAX_SUCCESS);
            EXPECT_EQ (m_bundle->canUnloadNow (nullptr), 0);
        }
        ZuAaxTest::TearDown();
        m_bundle.reset();
    }

    /** Starts the bundle on host(), registers it with registrar, and gives the definition back. */
    AAX_Result registerWith (ZuAaxStandInHost& registrar)
    {
        EXPECT_EQ (m_bundle->startup (host().unknown()), AAX_SUCCESS);
        IACFUnknown* definition = reinterpret_cast<IACFUnknown*> (this);
        const AAX_Result result = m_bundle->registerPlugin (registrar.unknown(), &definition);
        if (result == AAX_SUCCESS)
        {
            EXPECT_NE (definition, nullptr);
            if (definition != nullptr)
                definition->Release();
        }
        else
        {
            EXPECT_EQ (definition, nullptr);
        }
        return result;
    }

    /** What the creation procedure of this kind makes (0 effect parameters, 1 view, 3 AudioSuite), or null. */
    IACFUnknown* create (int32_t kind)
    {
        auto* effect = host().componentFactory()->made<ZuAaxHostEffectDescriptor> ("effectDescriptor#1");
        return effect != nullptr && effect->procedure (kind) != nullptr ? reinterpret_cast<IACFUnknown* (*) ()> (effect->procedure (kind))() : nullptr;
    }

    /** The interface iid of unknown with one reference, or null. */
    template <class Interface>
    static Interface* query (IACFUnknown* unknown, const zu::aax::Uid& iid)
    {
        void* raw = nullptr;
        return unknown != nullptr && unknown->QueryInterface (iid, &raw) == AAX_SUCCESS ? static_cast<Interface*> (raw) : nullptr;
    }

    std::unique_ptr<ZuAaxBundle> m_bundle;
};

/** Both bundles, for INSTANTIATE_TEST_SUITE_P. */
inline auto zuAaxBundles()
{
    return ::testing::Values (ZuAaxBundleCase { "Pivlo64", ZU_PIVLO_LIBRARY, 7 }, ZuAaxBundleCase { "Brixel64", ZU_BRIXEL_LIBRARY, 5 });
}

inline std::string zuAaxBundleName (const ::testing::TestParamInfo<ZuAaxBundleCase>& bundle) { return bundle.param.name; }

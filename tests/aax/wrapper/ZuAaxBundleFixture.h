#pragma once

#include "../ZuAaxTest.h"

#include "ZuAaxBundle.h"
#include "ZuAaxHostComponentDescriptor.h"
#include "ZuAaxHostEffectDescriptor.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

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
public:
    static constexpr int blockSize = 1024;
    static constexpr uint32_t juceChunk = 0x6A756365; // 'juce'
    static constexpr uint32_t controlsChunk = 0x656C636B; // 'elck'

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

    /** Registers the bundle with host() the first time, then makes one
        instance and initialises it on initialiseOn (host() when null) as a
        host does (48 kHz stereo unless the controller says otherwise). */
    AAX_IACFEffectParameters_V4* makeInstance (ZuAaxStandInHost* initialiseOn = nullptr)
    {
        if (! m_registered)
        {
            EXPECT_EQ (registerWith (host()), AAX_SUCCESS);
            m_registered = true;
        }
        auto* instance = query<AAX_IACFEffectParameters_V4> (create (0), zu::aax::uid::effectParametersV4);
        if (instance != nullptr)
        {
            EXPECT_EQ (instance->Initialize ((initialiseOn != nullptr ? *initialiseOn : host()).unknown()), AAX_SUCCESS);
        }
        return instance;
    }

    void release (AAX_IACFEffectParameters_V4* instance)
    {
        EXPECT_EQ (instance->Uninitialize(), AAX_SUCCESS);
        EXPECT_EQ (instance->Release(), 0u);
    }

    /** The process procedure of the first component the host was given. */
    using ProcessProc = void (*) (void* const*, void* const*);
    ProcessProc processProcedure()
    {
        auto* component = host().componentFactory()->made<ZuAaxHostComponentDescriptor> ("componentDescriptor#1");
        return component != nullptr ? reinterpret_cast<ProcessProc> (component->processProcedure()) : nullptr;
    }

    /** Runs numBlocks blocks of stereo through instance on a thread of its
        own, an impulse at sample 0 of the first; @returns output channel 0. */
    std::vector<float> renderImpulse (AAX_IACFEffectParameters_V4* instance, int32_t bypass, int numBlocks)
    {
        void* instanceRecord = nullptr;
        int32_t prepared = 0;
        EXPECT_EQ (instance->ResetFieldData (4, &instanceRecord, sizeof (instanceRecord)), AAX_SUCCESS);
        EXPECT_EQ (instance->ResetFieldData (5, &prepared, sizeof (prepared)), AAX_SUCCESS);
        EXPECT_EQ (prepared, 1);

        auto process = processProcedure();
        std::vector<float> rendered;
        if (process == nullptr)
            return rendered;

        std::thread audio ([&] {
            std::vector<float> inL (blockSize), inR (blockSize), outL (blockSize), outR (blockSize);
            float* inputs[] { inL.data(), inR.data() };
            float* outputs[] { outL.data(), outR.data() };
            int32_t length = blockSize;
            void* context[8] { inputs, outputs, &length, &bypass, &instanceRecord, &prepared, nullptr, nullptr };
            void* contexts[] { context };
            for (int block = 0; block < numBlocks; ++block)
            {
                std::fill (inL.begin(), inL.end(), 0.0f);
                std::fill (inR.begin(), inR.end(), 0.0f);
                if (block == 0)
                    inL[0] = inR[0] = 1.0f;
                process (contexts, contexts + 1);
                rendered.insert (rendered.end(), outL.begin(), outL.end());
            }
        });
        audio.join();
        return rendered;
    }

    /** The interface iid of unknown with one reference, or null. */
    template <class Interface>
    static Interface* query (IACFUnknown* unknown, const zu::aax::Uid& iid)
    {
        void* raw = nullptr;
        return unknown != nullptr && unknown->QueryInterface (iid, &raw) == AAX_SUCCESS ? static_cast<Interface*> (raw) : nullptr;
    }

    std::unique_ptr<ZuAaxBundle> m_bundle;

private:
    bool m_registered = false;
};

/** Both bundles, for INSTANTIATE_TEST_SUITE_P. */
inline auto zuAaxBundles()
{
    return ::testing::Values (ZuAaxBundleCase { "Pivlo64", ZU_PIVLO_LIBRARY, 7 }, ZuAaxBundleCase { "Brixel64", ZU_BRIXEL_LIBRARY, 5 });
}

inline std::string zuAaxBundleName (const ::testing::TestParamInfo<ZuAaxBundleCase>& bundle) { return bundle.param.name; }

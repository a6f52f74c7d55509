// Each bundle loaded as an AAX host loads it: by dlopen, through its seven
// ACF entry points, against the stand-in host.

#include "../ZuAaxTest.h"

#include "ZuAaxBundle.h"
#include "ZuAaxDescriptionTree.h"
#include "ZuAaxHostServices.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

using Lines = std::vector<std::string>;

namespace
{
struct BundleCase
{
    const char* name;
    const char* path;
};

std::string readFile (const std::string& path)
{
    std::ifstream file (path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/** A host unknown whose every query throws, as a broken host might. */
class ThrowingUnknown : public IACFUnknown
{
public:
    virtual ~ThrowingUnknown() = default;
    AAX_Result QueryInterface (const zu::aax::Uid&, void**) override { throw std::runtime_error ("query"); }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};

class ZuAaxBundleTest : public ZuAaxTest,
                        public ::testing::WithParamInterface<BundleCase>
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

    std::unique_ptr<ZuAaxBundle> m_bundle;
};
} // namespace

TEST_P (ZuAaxBundleTest, EntryPointsAnswerBeforeAnyInstance)
{
    uint64_t version = 0;
    EXPECT_EQ (m_bundle->getSdkVersion (&version), AAX_SUCCESS);
    EXPECT_EQ (version, 0x00000204013449EAull);
    EXPECT_EQ (m_bundle->canUnloadNow (host().unknown()), 0);

    void* factory = this;
    EXPECT_EQ (m_bundle->getClassFactory (host().unknown(), &factory), AAX_ERROR_UNIMPLEMENTED);
    EXPECT_EQ (factory, nullptr);
    void* component = this;
    EXPECT_EQ (m_bundle->registerComponent (host().unknown(), &component), AAX_SUCCESS);
    EXPECT_EQ (component, nullptr);
}

TEST_P (ZuAaxBundleTest, AnExceptionAtStartupBecomesTheCatchAllResult)
{
    ThrowingUnknown unknown;
    EXPECT_EQ (m_bundle->startup (&unknown), (AAX_Result) 0x8000FFFFu);
}

TEST_P (ZuAaxBundleTest, DescriptionMatchesTheExpectedTree)
{
    for (const bool descriptionHost : { true, false })
    {
        SCOPED_TRACE (descriptionHost ? "with a description host" : "without a description host");
        ZuAaxStandInHost::Options options;
        options.descriptionHost = descriptionHost;
        ZuAaxStandInHost registrar (options);

        EXPECT_EQ (registerWith (registrar), AAX_SUCCESS);
        const std::string expectedFile = std::string (ZU_AAX_EXPECTED_DIR) + "/" + GetParam().name
                                         + (descriptionHost ? ".description.txt" : ".description-no-host.txt");
        const std::string expected = readFile (expectedFile);
        ASSERT_FALSE (expected.empty()) << expectedFile;
        EXPECT_EQ (zu::aax_host::descriptionTree (registrar), expected);
        EXPECT_EQ (registrar.unreleased(), Lines());
    }
    EXPECT_EQ (traceLines(), Lines());
}

TEST_P (ZuAaxBundleTest, RegistrationWithoutAComponentFactoryFails)
{
    ZuAaxStandInHost::Options options;
    options.componentFactory = false;
    ZuAaxStandInHost registrar (options);

    EXPECT_EQ (registerWith (registrar), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (traceLines(), (Lines { "0x04000000 AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)", "0x08000000 AAXRegisterPlugin exception caught: AAX_ERROR_NULL_OBJECT (-20004)" }));
    EXPECT_EQ (registrar.unreleased(), Lines());
}

INSTANTIATE_TEST_SUITE_P (Bundles, ZuAaxBundleTest, ::testing::Values (BundleCase { "Pivlo64", ZU_PIVLO_LIBRARY }, BundleCase { "Brixel64", ZU_BRIXEL_LIBRARY }), [] (const ::testing::TestParamInfo<BundleCase>& bundle) { return std::string (bundle.param.name); });

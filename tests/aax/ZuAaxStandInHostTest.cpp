#include "ZuAaxTest.h"

#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostPropertyMap.h"

#include <thread>

namespace
{
using ZuAaxStandInHostTest = ZuAaxTest;

/** Asks unknown for iid and gives the reference back; whether it answered. */
bool answers (IACFUnknown* unknown, const zu::aax::Uid& iid)
{
    void* raw = nullptr;
    if (unknown->QueryInterface (iid, &raw) != AAX_SUCCESS)
        return false;
    static_cast<IACFUnknown*> (raw)->Release();
    return raw != nullptr;
}
} // namespace

TEST_F (ZuAaxStandInHostTest, OffersExactlyTheChosenVersions)
{
    ZuAaxStandInHost::Options options;
    options.controller = { 2 };
    options.transport = {};
    options.descriptionHost = false;
    makeHost (options);

    EXPECT_FALSE (answers (host().unknown(), zu::aax::uid::controllerV1));
    EXPECT_TRUE (answers (host().unknown(), zu::aax::uid::controllerV2));
    EXPECT_FALSE (answers (host().unknown(), zu::aax::uid::controllerV3));
    EXPECT_FALSE (answers (host().unknown(), zu::aax::uid::transportV1));
    EXPECT_FALSE (answers (host().unknown(), zu::aax::uid::descriptionHost));
    EXPECT_TRUE (answers (host().unknown(), zu::aax::uid::automationV1));
    EXPECT_TRUE (answers (host().unknown(), zu::aax::uid::unknown));
    EXPECT_EQ (host().transport(), nullptr);
}

TEST_F (ZuAaxStandInHostTest, NamesEveryReferenceLeftBehind)
{
    void* raw = nullptr;
    ASSERT_EQ (host().unknown()->QueryInterface (zu::aax::uid::automationV1, &raw), AAX_SUCCESS);
    void* made = nullptr;
    ASSERT_EQ (host().componentFactory()->CreateComponent (zu::aax::uid::propertyMapComponent, nullptr, zu::aax::uid::propertyMapV2, &made), AAX_SUCCESS);

    EXPECT_EQ (host().unreleased(), (std::vector<std::string> { "automation (3)", "propertyMap#1 (2)" }));

    static_cast<IACFUnknown*> (raw)->Release();
    static_cast<IACFUnknown*> (made)->Release();
    EXPECT_EQ (host().unreleased(), std::vector<std::string>());
}

TEST_F (ZuAaxStandInHostTest, TheFactoryMakesOnlyWhatItWasTaught)
{
    ZuAaxStandInHost::Options options;
    options.propertyMap = { 1 };
    makeHost (options);
    auto* factory = host().componentFactory();

    void* made = &made;
    EXPECT_EQ (factory->CreateComponent (zu::aax::uid::featureInfo, nullptr, zu::aax::uid::featureInfo, &made), AAX_ERROR_UNKNOWN_ID);
    EXPECT_EQ (made, nullptr);

    // A version the component lacks: the object goes again at once.
    EXPECT_EQ (factory->CreateComponent (zu::aax::uid::propertyMapComponent, nullptr, zu::aax::uid::propertyMapV3, &made), AAX_ERROR_NO_INTERFACE);
    EXPECT_EQ (made, nullptr);
    EXPECT_TRUE (factory->made().empty());

    factory->setResult (1, AAX_ERROR_ACF_ERROR);
    EXPECT_EQ (factory->CreateComponent (zu::aax::uid::propertyMapComponent, nullptr, zu::aax::uid::propertyMapV1, &made), AAX_ERROR_ACF_ERROR);
    EXPECT_TRUE (factory->made().empty());
}

// Under ThreadSanitizer too: every object records from any thread.
TEST_F (ZuAaxStandInHostTest, RecordsCallsFromManyThreads)
{
    auto* automation = host().automation();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([automation] {
            for (int i = 0; i < 250; ++i)
            {
                automation->PostTouchRequest ("Gain");
                automation->PostSetValueRequest ("Gain", 0.5);
            }
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (host().log().size(), 2000u);
    EXPECT_EQ (automation->pendingRequests(), 1000u);
}

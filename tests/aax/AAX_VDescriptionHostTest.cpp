/*
 * Checks that AAX_VDescriptionHost hands out the host's feature info as AAX_VFeatureInfo, and that
 * its properties come back as an AAX_VPropertyMap the caller owns. It also checks that every host
 * reference the wrappers take is released when they go. An unknown feature, a missing property map
 * and a host without description services each give null.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VDescriptionHost.h"
#include "AAX_VFeatureInfo.h"
#include "AAX_VPropertyMap.h"
#include "ZuAaxHostFeatureInfo.h"
#include "ZuAaxHostPropertyMap.h"

using namespace zu::aax_test;
using zu::aax_host::text;

namespace
{
using AAX_VDescriptionHostTest = ZuAaxTest;

// Any feature id; the tests only check that it is passed through unchanged and logged.
const zu::aax::Uid someFeature { 0x12345678, 0x9ABC, 0xDEF0, { 1, 2, 3, 4, 5, 6, 7, 8 } };
} // namespace

TEST_F (AAX_VDescriptionHostTest, HandsOutTheHostsFeatureInfo)
{
    // The host map offers versions 1 and 2, which gives the wrapper's two references counted
    // below.
    auto properties = makeHostObject<ZuAaxHostPropertyMap> (host().log(), "featureProperties", std::set<int> { 1, 2 });
    properties->m_properties[7] = 70;
    auto info = makeHostObject<ZuAaxHostFeatureInfo> (host().log(), "featureInfo", properties->unknown());
    host().descriptionHost()->setFeatureInfo (info->unknown());
    {
        // Scoped so the wrappers are gone before the final counts.
        const AAX_VDescriptionHost description (host().unknown());
        ASSERT_TRUE (description.Supported());

        auto feature = description.GetFeatureInfo (someFeature);
        ASSERT_NE (feature, nullptr);
        EXPECT_EQ (feature->GetFeatureID(), someFeature);
        EXPECT_EQ (host().log().last(), (ZuAaxHostLog::Call { "descriptionHost", 1, 1, { text (someFeature) } }));

        EXPECT_EQ (feature->Slot01 (markerA), AAX_SUCCESS);
        EXPECT_EQ (host().log().last(), (ZuAaxHostLog::Call { "featureInfo", 1, 1, { text (markerA) } }));

        // The properties come wrapped in the versions the host map has, and belong to the caller.
        auto map = feature->GetFeatureProperties();
        ASSERT_NE (map, nullptr);
        int32_t value = 0;
        EXPECT_TRUE (map->GetProperty (7, &value));
        EXPECT_EQ (value, 70);
        EXPECT_EQ (text (map->GetIUnknown()), "featureProperties");
        EXPECT_EQ (properties->refCount(), 1 + 1 + 2); // ours, the feature info's, the wrapper's two versions
    }
    // Clearing the feature info drops the description host's own hold on it, leaving the test's
    // single reference.
    host().descriptionHost()->setFeatureInfo (nullptr);
    EXPECT_EQ (properties->refCount(), 2); // ours and the feature info's
    EXPECT_EQ (info->refCount(), 1);
}

TEST_F (AAX_VDescriptionHostTest, AFeatureTheHostDoesNotKnowGivesNull)
{
    const AAX_VDescriptionHost description (host().unknown());
    EXPECT_EQ (description.GetFeatureInfo (someFeature), nullptr);

    auto info = makeHostObject<ZuAaxHostFeatureInfo> (host().log(), "bareInfo", nullptr);
    const AAX_VFeatureInfo feature (someFeature, info->unknown());
    // Feature info without a property map gives null.
    EXPECT_EQ (feature.GetFeatureProperties(), nullptr);

    const AAX_VFeatureInfo nothing (someFeature, nullptr);
    EXPECT_EQ (nothing.GetFeatureProperties(), nullptr);
}

TEST_F (AAX_VDescriptionHostTest, AHostWithoutDescriptionServicesDescribesNothing)
{
    ZuAaxStandInHost::Options options;
    options.descriptionHost = false;
    makeHost (options);
    const AAX_VDescriptionHost description (host().unknown());
    EXPECT_FALSE (description.Supported());
    EXPECT_EQ (description.GetFeatureInfo (someFeature), nullptr);
    EXPECT_EQ (AAX_VDescriptionHost (nullptr).HostDefinition(), nullptr);
}

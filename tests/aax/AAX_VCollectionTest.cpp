/*
 * Checks the collection wrapper. Its five methods reach host operations 5 to 9 on the collection
 * object the host factory made, and a null effect is refused before the host is called. The
 * description services are found only when the host offers them. Deleting the collection releases
 * every descriptor and property map it made.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VCollection.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "ZuAaxHostCollection.h"
#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostDefinition.h"

using namespace zu::aax_test;
using zu::aax_host::text;

using AAX_VCollectionTest = ZuAaxTest;

TEST_F (AAX_VCollectionTest, EveryOperationReachesItsHostOperation)
{
    using Case = ForwardingCase<AAX_VCollection>;
    // Objects are logged by name and count, so the descriptor and map made within a case show as
    // "effectDescriptor#1" and "propertyMap#1". The version 0x01000200 appears in decimal:
    // 16777216 + 512 = 16777728.
    const std::vector<Case> cases {
        { "AddEffect", 1, [] (auto& w) { return w.AddEffect ("com.tovian.Vorn", w.NewDescriptor()); }, { "collection#1", 1, 5, { "com.tovian.Vorn", "effectDescriptor#1" } }, -5, AAX_ERROR_NULL_OBJECT },
        { "SetManufacturerName", 1, [] (auto& w) { return w.SetManufacturerName ("Tovian Audio"); }, { "collection#1", 1, 6, { "Tovian Audio" } }, -6, AAX_ERROR_NULL_OBJECT },
        { "AddPackageName", 1, [] (auto& w) { return w.AddPackageName ("Tovian Pivlo"); }, { "collection#1", 1, 7, { "Tovian Pivlo" } }, -7, AAX_ERROR_NULL_OBJECT },
        { "SetPackageVersion", 1, [] (auto& w) { return w.SetPackageVersion (0x01000200u); }, { "collection#1", 1, 8, { "16777728" } }, -8, AAX_ERROR_NULL_OBJECT },
        { "SetProperties", 1, [] (auto& w) { return w.SetProperties (w.NewPropertyMap()); }, { "collection#1", 1, 9, { "propertyMap#1" } }, -9, AAX_ERROR_NULL_OBJECT },
    };
    // The host object to check is looked up among those the component factory made, by the name in
    // the expected call.
    checkForwarding<AAX_VCollection> (
        cases, &ZuAaxStandInHost::Options::collection, [] (auto& host) { return std::make_unique<AAX_VCollection> (host.unknown()); }, [] (auto& host, auto& name) -> ZuAaxHostObjectBase* { return host.componentFactory()->template made<ZuAaxHostCollection> (name); });
}

TEST_F (AAX_VCollectionTest, ANullEffectIsNotAdded)
{
    AAX_VCollection collection (host().unknown());
    // Clears the calls made by the constructor, so the check sees only AddEffect.
    host().log().clear();
    EXPECT_EQ (collection.AddEffect ("id", nullptr), AAX_ERROR_NULL_OBJECT);
    EXPECT_TRUE (host().log().calls().empty());
}

TEST_F (AAX_VCollectionTest, ReportsTheHostsDescriptionServices)
{
    auto definition = makeHostObject<ZuAaxHostDefinition> (host().log(), "definition", zu::aax::uid::hostDefinition);
    // The host holds the definition object so the collection can find it.
    host().hold (definition->unknown());
    {
        AAX_VCollection collection (host().unknown());
        const AAX_VCollection& constCollection = collection;
        EXPECT_NE (collection.DescriptionHost(), nullptr);
        // Const and non-const access return the same object.
        EXPECT_EQ (constCollection.DescriptionHost(), collection.DescriptionHost());
        EXPECT_EQ (collection.HostDefinition(), definition->unknown());
        EXPECT_NE (collection.GetIUnknown(), nullptr);
    }

    ZuAaxStandInHost::Options options;
    // A host without a description host or a component factory leaves all three getters null.
    options.descriptionHost = false;
    options.componentFactory = false;
    ZuAaxStandInHost bare (options);
    const AAX_VCollection collection (bare.unknown());
    EXPECT_EQ (collection.DescriptionHost(), nullptr);
    EXPECT_EQ (collection.HostDefinition(), nullptr);
    EXPECT_EQ (collection.GetIUnknown(), nullptr);
}

TEST_F (AAX_VCollectionTest, DeletingTheCollectionDeletesTheWholeDescription)
{
    {
        AAX_VCollection collection (host().unknown());
        for (int effect = 0; effect < 2; ++effect)
        {
            auto* descriptor = collection.NewDescriptor();
            // Each effect gets its own property map and two components with maps of their own.
            // Each component is handed to its descriptor before the descriptor is handed to the
            // collection.
            descriptor->NewPropertyMap()->AddProperty (200, effect);
            for (int component = 0; component < 2; ++component)
            {
                auto* componentDescriptor = descriptor->NewComponentDescriptor();
                componentDescriptor->NewPropertyMap()->AddProperty (51, 0x10002);
                descriptor->AddComponent (componentDescriptor);
            }
            collection.AddEffect ("id", descriptor);
        }
        // This map is never attached, yet the deletion below releases it too. That makes 7 maps in
        // all: one per effect, one per component and this one, 2 + 4 + 1.
        collection.NewPropertyMap();

        // Alive, they hold their host objects (1 collection, 2 effects, 4
        // components, 7 maps), the maps the description host and the
        // descriptors the host unknown.
        EXPECT_EQ (host().unreleased().size(), 16u);
    }
    EXPECT_EQ (host().unreleased(), std::vector<std::string>());
    // 1 + 2 + 4 + 7 = 14 objects were made, and every one of them was released once the collection
    // was deleted.
    EXPECT_EQ (host().componentFactory()->made().size(), 14u);
}

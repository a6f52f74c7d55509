/*
 * Checks that AAX_VEffectDescriptor forwards each call to the right version and operation of a
 * host effect descriptor made by the host's component factory. Wrappers passed in must reach the
 * host as the host objects they wrap. Null wrappers must reach it as null, and without a component
 * factory each call answers its default.
 */
#include "ZuAaxForwarding.h"
#include "ZuAaxTest.h"

#include "AAX_VComponentDescriptor.h"
#include "AAX_VEffectDescriptor.h"
#include "AAX_VPropertyMap.h"
#include "ZuAaxHostComponentFactory.h"
#include "ZuAaxHostEffectDescriptor.h"

using namespace zu::aax_test;
using zu::aax_host::text;

namespace
{
using AAX_VEffectDescriptorTest = ZuAaxTest;

void creationCallback() {}
} // namespace

TEST_F (AAX_VEffectDescriptorTest, EveryOperationReachesItsHostOperation)
{
    using Case = ForwardingCase<AAX_VEffectDescriptor>;
    // AddComponent and SetProperties are logged with the names of the host objects behind the
    // wrappers; only Slot11 needs version 2 and answers AAX_ERROR_UNIMPLEMENTED when absent.
    const std::vector<Case> cases {
        { "AddComponent", 1, [] (auto& w) { return w.AddComponent (w.NewComponentDescriptor()); }, { "effectDescriptor#1", 1, 1, { "componentDescriptor#1" } }, -1, AAX_ERROR_NULL_OBJECT },
        { "AddName", 1, [] (auto& w) { return w.AddName ("Tovian Pivlo"); }, { "effectDescriptor#1", 1, 2, { "Tovian Pivlo" } }, -2, AAX_ERROR_NULL_OBJECT },
        { "AddCategory", 1, [] (auto& w) { return w.AddCategory (0u); }, { "effectDescriptor#1", 1, 3, { "0" } }, -3, AAX_ERROR_NULL_OBJECT },
        { "Slot05", 1, [] (auto& w) { return w.Slot05 (markerA); }, { "effectDescriptor#1", 1, 4, { text (markerA) } }, -4, AAX_ERROR_NULL_OBJECT },
        { "AddProcPtr", 1, [] (auto& w) { return w.AddProcPtr (&creationCallback, 3); }, { "effectDescriptor#1", 1, 5, { text (&creationCallback), "3" } }, -5, AAX_ERROR_NULL_OBJECT },
        { "SetProperties", 1, [] (auto& w) { return w.SetProperties (w.NewPropertyMap()); }, { "effectDescriptor#1", 1, 6, { "propertyMap#1" } }, -6, AAX_ERROR_NULL_OBJECT },
        { "Slot09", 1, [] (auto& w) { return w.Slot09 (markerA); }, { "effectDescriptor#1", 1, 7, { text (markerA) } }, -7, AAX_ERROR_NULL_OBJECT },
        { "AddMeterDescription", 1, [] (auto& w) { return w.AddMeterDescription (0x4D657472u, "Level", w.NewPropertyMap()); }, { "effectDescriptor#1", 1, 8, { text (0x4D657472u), "Level", "propertyMap#1" } }, -8, AAX_ERROR_NULL_OBJECT },
        { "Slot11", 2, [] (auto& w) { return w.Slot11 (markerA); }, { "effectDescriptor#1", 2, 9, { text (markerA) } }, -9, AAX_ERROR_UNIMPLEMENTED },
    };
    checkForwarding<AAX_VEffectDescriptor> (
        cases, &ZuAaxStandInHost::Options::effectDescriptor, [] (auto& host) { return std::make_unique<AAX_VEffectDescriptor> (host.unknown()); }, [] (auto& host, auto& name) -> ZuAaxHostObjectBase* { return host.componentFactory()->template made<ZuAaxHostEffectDescriptor> (name); });
}

TEST_F (AAX_VEffectDescriptorTest, NullWrappersReachTheHostAsNull)
{
    AAX_VEffectDescriptor descriptor (host().unknown());
    // Cleared so the two calls below are the first two log entries.
    host().log().clear();
    EXPECT_EQ (descriptor.AddComponent (nullptr), AAX_SUCCESS);
    EXPECT_EQ (descriptor.SetProperties (nullptr), AAX_SUCCESS);
    EXPECT_EQ (host().log().calls()[0].args, std::vector<std::string> { "null" });
    EXPECT_EQ (host().log().calls()[1].args, std::vector<std::string> { "null" });
}

TEST_F (AAX_VEffectDescriptorTest, WithoutAFactoryEverythingAnswersItsDefault)
{
    ZuAaxStandInHost::Options options;
    options.componentFactory = false;
    makeHost (options);

    AAX_VEffectDescriptor descriptor (host().unknown());
    // Without a factory there is no host effect descriptor, so the root interface and
    // NewPropertyMap give null.
    EXPECT_EQ (descriptor.GetIUnknown(), nullptr);
    EXPECT_EQ (descriptor.NewPropertyMap(), nullptr);
    // NewComponentDescriptor still returns a wrapper, but its calls and adding it answer
    // AAX_ERROR_NULL_OBJECT.
    auto* component = descriptor.NewComponentDescriptor();
    ASSERT_NE (component, nullptr);
    EXPECT_EQ (component->AddAudioIn (0), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (descriptor.AddComponent (component), AAX_ERROR_NULL_OBJECT);
}

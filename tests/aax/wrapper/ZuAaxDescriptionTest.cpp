#include "ZuAaxDescription.h"
#include "ZuAaxStems.h"
#include "ZuAaxTestBusProcessor.h"
#include "ZuAaxTestIdentity.h"
#include "../ZuAaxTest.h"

#include "AAX_VCollection.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VEffectDescriptor.h"
#include "ZuAaxDescriptionTree.h"

#include <map>
#include <sstream>

using namespace zu::aax;
using BusesLayout = juce::AudioProcessor::BusesLayout;
using Set = juce::AudioChannelSet;
using Lines = std::vector<std::string>;

namespace
{
using zu::aax::test::makeTestProcessor;
using zu::aax::test::testIdentity;

// Empty bodies: only their addresses are handed to the host, which logs them as <pointer>.
void createGui() {}
void createEffectParameters() {}
void createHostProcessor() {}
void process() {}

// Initialized in the struct's member order: createEffectParameters, createGui,
// createHostProcessor, process.
const ZuAaxCallbacks testCallbacks { createEffectParameters, createGui, createHostProcessor, process };

// Turns one of the stem layout makers into the JUCE channel set the bus predicates compare
// against.
Set setOf (ChannelLayout (*make)()) { return make().toAudioChannelSet(); }

class ZuAaxDescriptionTest : public ZuAaxTest
{
protected:
    // The factory is cleared so no test's processor maker leaks into the next test.
    void TearDown() override
    {
        makeTestProcessor = nullptr;
        ZuAaxTest::TearDown();
    }

    /** Describes an effect of processors made by make, into a collection
        of the test's host, and returns what the host got by object. */
    std::map<std::string, Lines> describe (std::function<juce::AudioProcessor*()> make, const ZuAaxCallbacks& callbacks = testCallbacks)
    {
        // Installed before describing. The collection is scoped, so it is destroyed before
        // byObject reads the host's tree.
        makeTestProcessor = std::move (make);
        {
            AAX_VCollection collection (host().unknown());
            auto* effect = collection.NewDescriptor();
            if (effect == nullptr)
            {
                ADD_FAILURE() << "no effect descriptor";
                return {};
            }
            describeEffect (*effect, testIdentity, callbacks);
        }
        return byObject();
    }

    // Lines without a four-space indent name an object and start its group. Indented lines,
    // stripped of the indent, go to the last named object. For example, "effectDescriptor#1"
    // followed by "    AddName (x)" gives that key the single line "AddName (x)". A header with no
    // lines still gets an empty entry through operator[].
    std::map<std::string, Lines> byObject()
    {
        std::map<std::string, Lines> objects;
        std::istringstream tree (zu::aax_host::descriptionTree (host()));
        std::string line, object;
        while (std::getline (tree, line))
        {
            if (line.rfind ("    ", 0) == 0)
                objects[object].push_back (line.substr (4));
            else
                objects[object = line];
        }
        return objects;
    }

    /** The lines of the property map a component handed its process procedure (or last made). */
    static Lines componentLines (const std::map<std::string, Lines>& objects, int number)
    {
        // Gives an empty list when that component was never made, so tests can compare sizes
        // without a lookup failure.
        const auto found = objects.find ("componentDescriptor#" + std::to_string (number));
        return found != objects.end() ? found->second : Lines();
    }

    static Lines added (const std::map<std::string, Lines>& objects)
    {
        Lines components;
        // at throws if the tree has no effectDescriptor#1.
        for (const auto& line : objects.at ("effectDescriptor#1"))
            if (line.rfind ("AddComponent", 0) == 0)
                components.push_back (line);
        return components;
    }

    static std::vector<Lines> propertyMaps (const std::map<std::string, Lines>& objects)
    {
        std::vector<Lines> maps;
        // Counts up from propertyMap#1 and stops at the first missing number.
        for (int i = 1; objects.count ("propertyMap#" + std::to_string (i)) != 0; ++i)
            maps.push_back (objects.at ("propertyMap#" + std::to_string (i)));
        return maps;
    }
};

// Accepts only stereo in with stereo out, so exactly one layout is describable.
ZuAaxTestBusProcessor* stereoOnly()
{
    return new ZuAaxTestBusProcessor (ZuAaxTestBusProcessor::Buses()
                                          .withInput ("In", Set::stereo())
                                          .withOutput ("Out", Set::stereo()),
                                      [] (const BusesLayout& l) { return l.getMainInputChannelSet() == Set::stereo() && l.getMainOutputChannelSet() == Set::stereo(); });
}
} // namespace

TEST_F (ZuAaxDescriptionTest, StereoOnlyProcessorGivesOneComponent)
{
    const auto objects = describe (stereoOnly);

    EXPECT_EQ (objects.at ("effectDescriptor#1"), (Lines {
                                                      "AddName (Tovian Test)",
                                                      "AddName (Tovian Test)",
                                                      "AddCategory (0)",
                                                      "AddProcPtr (<pointer>, 1)",
                                                      "AddProcPtr (<pointer>, 0)",
                                                      "AddProcPtr (<pointer>, 3)",
                                                      "AddComponent (componentDescriptor#1)",
                                                  }));
    EXPECT_EQ (componentLines (objects, 1), (Lines {
                                                "AddAudioIn (0)",
                                                "AddAudioOut (1)",
                                                "AddAudioBufferLength (2)",
                                                "AddDataInPort (3, 4, 1)",
                                                "AddPrivateData (4, 8, 0)",
                                                "AddPrivateData (5, 4, 0)",
                                                "AddProcessProc_Native (<pointer>, propertyMap#1, null, null)",
                                            }));
    // Properties 51 and 52 carry 65538, which is 0x10002, the stereo stem value in the stem table.
    EXPECT_EQ (objects.at ("propertyMap#1"), (Lines {
                                                 "AddProperty (11, 'TVAU')",
                                                 "AddProperty (12, 'VP00')",
                                                 "AddProperty (60, 1)",
                                                 "AddProperty (102, 1)",
                                                 "AddProperty (115, 1)",
                                                 "AddProperty (110, 0)",
                                                 "AddProperty (51, 65538)",
                                                 "AddProperty (52, 65538)",
                                                 "AddProperty (352, 1)",
                                                 "AddProperty (13, 'VP00')",
                                                 "AddProperty (14, 'VQ00')",
                                                 "AddProperty (304, 1)",
                                             }));
}

TEST_F (ZuAaxDescriptionTest, CallbacksLeftOutAreNotDescribed)
{
    // With every callback left empty, no AddProcPtr appears and the component has six lines: those
    // of the first test without AddProcessProc_Native.
    const auto objects = describe (stereoOnly, ZuAaxCallbacks {});
    for (const auto& line : objects.at ("effectDescriptor#1"))
        EXPECT_EQ (line.rfind ("AddProcPtr", 0), std::string::npos) << line;
    EXPECT_EQ (componentLines (objects, 1).size(), 6u);
}

TEST_F (ZuAaxDescriptionTest, WithoutInputBusesComponentsCountOverTheOutputsAlone)
{
    // Accepting mono or stereo on the only output gives one component per accepted output count.
    const auto objects = describe ([] {
        return new ZuAaxTestBusProcessor (ZuAaxTestBusProcessor::Buses().withOutput ("Out", Set::stereo()),
                                          [] (const BusesLayout& l) { return l.getMainOutputChannels() == 1 || l.getMainOutputChannels() == 2; });
    });

    EXPECT_EQ (added (objects), (Lines { "AddComponent (componentDescriptor#1)", "AddComponent (componentDescriptor#2)" }));
    const auto maps = propertyMaps (objects);
    ASSERT_EQ (maps.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        // Indexes 6, 7 and 9 are the positions of properties 51, 52 and 13 in the first test's
        // map.
        EXPECT_EQ (maps[(size_t) i][6], "AddProperty (51, -6553600)");
        // The first component gets stem 1 (mono) on property 52, and the second gets 65538
        // (stereo).
        EXPECT_EQ (maps[(size_t) i][7], i == 0 ? "AddProperty (52, 1)" : "AddProperty (52, 65538)");
        // The suffix of property 13 follows the component's index, starting at VP00.
        EXPECT_EQ (maps[(size_t) i][9], i == 0 ? "AddProperty (13, 'VP00')" : "AddProperty (13, 'VP01')");
    }
}

TEST_F (ZuAaxDescriptionTest, RefusedStemLeavesTheComponentOutButKeepsItsIndex)
{
    // Without a description host, 7.0.2 (format index 20) cannot be described.
    ZuAaxStandInHost::Options options;
    options.descriptionHost = false;
    makeHost (options);

    const auto objects = describe ([] {
        return new ZuAaxTestBusProcessor (ZuAaxTestBusProcessor::Buses()
                                              .withInput ("In", Set::stereo())
                                              .withOutput ("Out", setOf (layout702)),
                                          [] (const BusesLayout& l) {
                                              return l.getMainInputChannelSet() == Set::stereo()
                                                     && (l.getMainOutputChannelSet() == setOf (layout702) || l.getMainOutputChannelSet().isDisabled());
                                          });
    });

    // 7.0.2 out is index 0; the three empty outputs are 1 to 3.
    EXPECT_EQ (added (objects), (Lines { "AddComponent (componentDescriptor#2)", "AddComponent (componentDescriptor#3)", "AddComponent (componentDescriptor#4)" }));
    const auto maps = propertyMaps (objects);
    ASSERT_EQ (maps.size(), 4u);
    // The map ends after property 51 (the stereo input stem), before the output stem would have
    // been added as property 52.
    EXPECT_EQ (maps[0].size(), 7u); // stopped at the output stem
    EXPECT_EQ (maps[0].back(), "AddProperty (51, 65538)");
    EXPECT_EQ (componentLines (objects, 1).size(), 6u); // no process procedure
    // Component 2's map carries VP01 and component 4's carries VP03, so indexes are not shifted
    // down by the refusal.
    EXPECT_EQ (maps[1][9], "AddProperty (13, 'VP01')");
    EXPECT_EQ (maps[3][9], "AddProperty (13, 'VP03')");
}

TEST_F (ZuAaxDescriptionTest, MonoSideChainIsDeclared)
{
    // The side chain is bus 1 of the inputs, accepted as mono or disabled.
    const auto objects = describe ([] {
        return new ZuAaxTestBusProcessor (ZuAaxTestBusProcessor::Buses()
                                              .withInput ("In", Set::stereo())
                                              .withInput ("Side", Set::mono(), false)
                                              .withOutput ("Out", Set::stereo()),
                                          [] (const BusesLayout& l) {
                                              return l.getMainInputChannelSet() == Set::stereo() && l.getMainOutputChannelSet() == Set::stereo()
                                                     && (l.getChannelSet (true, 1) == Set::mono() || l.getChannelSet (true, 1).isDisabled());
                                          });
    });

    ASSERT_EQ (added (objects).size(), 1u);
    const auto component = componentLines (objects, 1);
    EXPECT_NE (std::find (component.begin(), component.end(), "AddSideChainIn (6)"), component.end());
    const auto map = objects.at ("propertyMap#1");
    // Index 12 is one past the twelve properties of the stereo-only map, so the side-chain
    // property is appended to them.
    EXPECT_EQ (map[12], "AddProperty (116, 1)");
}

TEST_F (ZuAaxDescriptionTest, TwentyOutputBusesGiveFifteenAuxiliaryStems)
{
    // Main plus 19 auxiliary outputs, all stereo; only 15 of the auxiliaries end up described.
    auto buses = ZuAaxTestBusProcessor::Buses().withInput ("In", Set::stereo()).withOutput ("Main", Set::stereo());
    for (int bus = 1; bus < 20; ++bus)
        buses = buses.withOutput ("Aux " + juce::String (bus), Set::stereo());

    const auto objects = describe ([buses] {
        return new ZuAaxTestBusProcessor (buses, [] (const BusesLayout& l) {
            if (l.getMainInputChannelSet() != Set::stereo() || l.getMainOutputChannelSet() != Set::stereo())
                return false;
            for (const auto& set : l.outputBuses)
                if (set != Set::stereo() && ! set.isDisabled())
                    return false;
            return true;
        });
    });

    ASSERT_EQ (added (objects).size(), 1u);
    Lines auxiliary;
    for (const auto& line : componentLines (objects, 1))
        if (line.rfind ("AddAuxOutputStem", 0) == 0)
            auxiliary.push_back (line);
    ASSERT_EQ (auxiliary.size(), 15u);
    // 65538 is the stereo stem, and names run in bus order from Aux 1 to Aux 15.
    EXPECT_EQ (auxiliary.front(), "AddAuxOutputStem (0, 65538, Aux 1)");
    EXPECT_EQ (auxiliary.back(), "AddAuxOutputStem (0, 65538, Aux 15)");
}

TEST_F (ZuAaxDescriptionTest, AuxiliaryStemsSkipUnknownCountsAndEndAtTheFirstEmptyBus)
{
    auto buses = ZuAaxTestBusProcessor::Buses().withInput ("In", Set::stereo()).withOutput ("Main", Set::stereo());
    for (int bus = 1; bus < 7; ++bus)
        buses = buses.withOutput ("Aux " + juce::String (bus), Set::stereo());
    ZuAaxTestBusProcessor processor (buses, [] (const BusesLayout&) { return true; });

    BusesLayout full;
    full.inputBuses = { Set::stereo() };
    // Aux 1 is mono (stem 1) and Aux 2 is stereo (65538). Aux 3 has twelve discrete channels and
    // no stem, so it is skipped. Aux 4 is 5.1, giving 393222, which is 0x60006. The disabled Aux 5
    // ends the list, so the stereo Aux 6 is not described.
    full.outputBuses = { Set::stereo(), Set::mono(), Set::stereo(), Set::discreteChannels (12), setOf (layout51), Set::disabled(), Set::stereo() };

    {
        AAX_VCollection collection (host().unknown());
        auto* component = collection.NewDescriptor()->NewComponentDescriptor();
        ASSERT_NE (component, nullptr);
        EXPECT_TRUE (describeComponent (*component, 0, full, processor, 0, testIdentity, testCallbacks));
    }
    Lines auxiliary;
    for (const auto& line : componentLines (byObject(), 1))
        if (line.rfind ("AddAuxOutputStem", 0) == 0)
            auxiliary.push_back (line);
    EXPECT_EQ (auxiliary, (Lines { "AddAuxOutputStem (0, 1, Aux 1)", "AddAuxOutputStem (0, 65538, Aux 2)", "AddAuxOutputStem (0, 393222, Aux 4)" }));
}

TEST_F (ZuAaxDescriptionTest, MeterParametersAreDescribedInOrder)
{
    // Gain and Out Gain are not meter categories, so only the other three become meter
    // descriptions.
    const auto objects = describe ([] {
        auto* processor = stereoOnly();
        processor->addParameterOfCategory ("Gain", juce::AudioProcessorParameter::genericParameter);
        processor->addParameterOfCategory ("In Level", juce::AudioProcessorParameter::inputMeter);
        processor->addParameterOfCategory ("Out Gain", juce::AudioProcessorParameter::outputGain);
        processor->addParameterOfCategory ("Analysis", juce::AudioProcessorParameter::analysisMeter);
        processor->addParameterOfCategory ("Other", juce::AudioProcessorParameter::otherMeter);
        return processor;
    });

    const auto effect = objects.at ("effectDescriptor#1");
    const Lines meters (effect.begin() + 3, effect.begin() + 6);
    // Meter identifiers go 'Metr', 'Mets', 'Mett' in the order the meters were added, and each
    // gets its own property map.
    EXPECT_EQ (meters, (Lines { "AddMeterDescription ('Metr', In Level, propertyMap#1)", "AddMeterDescription ('Mets', Analysis, propertyMap#2)", "AddMeterDescription ('Mett', Other, propertyMap#3)" }));
    EXPECT_EQ (objects.at ("propertyMap#1"), (Lines { "AddProperty (200, 0)", "AddProperty (201, 1)" }));
    EXPECT_EQ (objects.at ("propertyMap#2"), (Lines { "AddProperty (200, 4)", "AddProperty (201, 1)" }));
    EXPECT_EQ (objects.at ("propertyMap#3"), (Lines { "AddProperty (200, 5)", "AddProperty (201, 1)" }));

    const auto component = componentLines (objects, 1);
    EXPECT_NE (std::find (component.begin(), component.end(), "AddMeters (7, ['Metr' 'Mets' 'Mett'], 3)"), component.end());
}

TEST_F (ZuAaxDescriptionTest, DescribeEffectsReturnsTheFirstRefusal)
{
    makeTestProcessor = stereoOnly;
    AAX_VCollection collection (host().unknown());
    ASSERT_NE (collection.GetIUnknown(), nullptr);
    auto* hostCollection = host().componentFactory()->made<ZuAaxHostObjectBase> ("collection#1");
    ASSERT_NE (hostCollection, nullptr);
    // Both calls are set to be refused, so the test shows which of the two results is returned.
    hostCollection->setResult (7, -20012); // AddPackageName
    hostCollection->setResult (8, -20043); // SetPackageVersion

    EXPECT_EQ (describeEffects (collection, testIdentity, testCallbacks), -20012);
    // Everything was still handed over.
    EXPECT_EQ (host().log().callsTo ("collection#1").size(), 5u);
}

TEST_F (ZuAaxDescriptionTest, DescribeEffectsWithoutAnEffectDescriptorIsANullObject)
{
    struct NoDescriptors : AAX_VCollection
    {
        using AAX_VCollection::AAX_VCollection;
        AAX_VEffectDescriptor* NewDescriptor() override { return nullptr; }
    };

    makeTestProcessor = stereoOnly;
    NoDescriptors collection (host().unknown());
    // With no effect descriptor, describeEffects returns a null-object error before making any
    // call on the host collection.
    EXPECT_EQ (describeEffects (collection, testIdentity, testCallbacks), AAX_ERROR_NULL_OBJECT);
    EXPECT_TRUE (host().log().callsTo ("collection#1").empty());
}

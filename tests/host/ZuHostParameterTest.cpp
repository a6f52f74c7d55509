// Both bundles' host parameters as a DAW writing automation meets them: a
// parameter the host moves changes no other that is not meta, neither in the
// plug-in nor in what the host hears; and the host's defaults are the user's.

#include "ZuEndToEndFixture.h"

#include <zu_platform/ZuSettingsStore.h>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

using zu::host::MusicSignal;
using zu::host::PluginHost;
using namespace zu::test::e2e;

namespace
{
/** A product's own host parameter, in the host's order. */
struct ProductParameter
{
    const char* name;
    const char* idString; // as the plug-in's state keeps it
    bool meta; // drives others by design
};

const std::vector<ProductParameter> pivloParameters {
    { "Channel Routing", "Routing", true },
    { "Timecode Frame Rate", "TimecodeFramerate", true },
    { "Mapped Param Version", "ParamMapVersion", true },
    { "Bypass", "Bypass", false },
    { "Audio Thru", "AudioThru", false },
    { "Audio Gain", "Gain", false },
};

const std::vector<ProductParameter> brixelParameters {
    { "Channel Routing", "Routing", true },
    { "Timecode Frame Rate", "TimecodeFramerate", true },
    { "Mapped Param Version", "ParamMapVersion", true },
    { "Toggle A and B", "ToggleAB", false },
};

/** Every value the host hears of, by parameter index, from whichever thread tells it. */
class HeardValues : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HeardValues (juce::AudioPluginInstance& instance)
        : m_instance (instance)
    {
        for (auto* p : m_instance.getParameters())
            p->addListener (this);
    }

    ~HeardValues() override
    {
        for (auto* p : m_instance.getParameters())
            p->removeListener (this);
    }

    std::vector<std::pair<int, float>> take()
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        return std::exchange (m_heard, {});
    }

private:
    void parameterValueChanged (int index, float value) override
    {
        const std::lock_guard<std::mutex> lock (m_lock);
        m_heard.emplace_back (index, value);
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioPluginInstance& m_instance;
    std::mutex m_lock;
    std::vector<std::pair<int, float>> m_heard;
};

/** The values of a program as the plug-in's state holds them, by ID string. */
std::map<juce::String, double> programValues (const juce::XmlElement& state, int program)
{
    std::map<juce::String, double> values;
    if (auto* element = state.getChildByName ("PRESET" + juce::String (program)))
        for (int i = 0; i < element->getNumAttributes(); ++i)
            values[element->getAttributeName (i)] = element->getAttributeValue (i).getDoubleValue();
    return values;
}

int currentProgram (const juce::XmlElement& state) { return state.getIntAttribute ("CURRENTPRESET"); }

class ZuHostParameterTest : public EndToEndFixture
{
protected:
    struct Product
    {
        const char* name;
        Instance instance;
        const std::vector<ProductParameter>* parameters;
        std::unique_ptr<HeardValues> heard;
        std::unique_ptr<juce::XmlElement> state;

        juce::AudioPluginInstance& plugin() const { return *instance.plugin().instance; }
        void readState() { state = PluginHost::getPluginStateXml (PluginHost::getState (instance.plugin())); }
    };

    MusicSignal m_music { MusicSignal::arpeggio (sampleRate) };
    MusicSignal m_bass { MusicSignal::bassLine (sampleRate) };
};
} // namespace

// Each host parameter of each product in turn (the products' own, the
// wrapper's bypass, the program list), with both plug-ins playing and linked
// and the message loop running for a second after each move. JUCE's VST3
// hosting hears what a plug-in tells from its message thread; the plug-in's
// saved state shows what it holds whichever thread changed it.
TEST_F (ZuHostParameterTest, MovingOneHostParameterChangesNoOtherThatIsNotMeta)
{
    std::vector<Product> products;
    products.push_back ({ "Pivlo64", addPivlo (m_music), &pivloParameters, {}, {} });
    products.push_back ({ "Brixel64", addBrixel (m_music), &brixelParameters, {}, {} });
    for (auto& product : products)
    {
        ASSERT_NE (product.instance.track, nullptr);
        product.heard = std::make_unique<HeardValues> (product.plugin());
    }
    ASSERT_TRUE (waitForLink (products[1].instance, products[0].instance));
    m_session.setRealTime (true);

    for (auto& target : products)
    {
        const auto& hostParameters = target.plugin().getParameters();
        for (int index = 0; index < hostParameters.size(); ++index)
        {
            auto* moved = hostParameters[index];
            const auto movedName = moved->getName (256);
            const bool isProductParameter = index < (int) target.parameters->size();
            const bool isProgram = ! isProductParameter && movedName == "Program";
            SCOPED_TRACE (juce::String (target.name) + ": " + movedName);

            for (auto& product : products)
            {
                product.readState();
                ASSERT_NE (product.state, nullptr);
                product.heard->take();
            }
            const auto stateBefore = std::make_unique<juce::XmlElement> (*target.state);

            moved->beginChangeGesture();
            moved->setValueNotifyingHost (moved->getValue() < 0.5f ? 0.75f : 0.25f);
            moved->endChangeGesture();
            m_session.renderUntil ([] { return false; }, 1000);

            for (auto& product : products)
            {
                const auto before = programValues (*product.state, currentProgram (*product.state));
                product.readState();
                ASSERT_NE (product.state, nullptr);
                const auto after = programValues (*product.state, currentProgram (*product.state));

                // A new program brings its own values, as the program held them.
                const bool switched = &product == &target && isProgram;
                const auto expected = switched ? programValues (*stateBefore, currentProgram (*product.state)) : before;

                const auto& others = product.plugin().getParameters();
                const auto heard = product.heard->take();
                for (int q = 0; q < others.size(); ++q)
                {
                    if (&product == &target && q == index)
                        continue;

                    const ProductParameter* own = q < (int) product.parameters->size() ? &(*product.parameters)[(size_t) q] : nullptr;
                    if (own != nullptr && own->meta)
                        continue;

                    const auto name = own != nullptr ? juce::String (own->name) : others[q]->getName (256);
                    const double wanted = own != nullptr ? expected.at (own->idString) : -1.0;
                    if (own != nullptr)
                    {
                        EXPECT_NEAR (after.at (own->idString), wanted, 1.0e-6) << product.name << "'s " << name << " changed in the plug-in";
                    }

                    // Only a new program's own values may reach the host.
                    for (auto& [heardIndex, value] : heard)
                    {
                        if (heardIndex == q && ! (switched && std::abs (value - wanted) < 1.0e-6))
                            ADD_FAILURE() << "the host heard " << product.name << "'s " << name << " change to " << value;
                    }
                }
            }
        }
    }
}

// A default the user stored ("ZJDEFAULT " and the parameter's name) is the
// host's default from the moment the plug-in exists: JUCE's VST3 wrapper
// copies each default once, when it lists the parameters.
TEST_F (ZuHostParameterTest, TheHostsDefaultIsTheUsersStoredDefault)
{
    struct StoredDefault
    {
        const char* productKey;
        const char* parameter;
        float value;
    };
    const StoredDefault stored[] = { { "Tovian Audio\\Vorn_1", "Audio Gain", 0.3f }, { "Tovian Audio\\Brixel_1", "Toggle A and B", 1.0f } };

    using namespace zu::platform;
    for (auto& s : stored)
        ASSERT_TRUE (writeSettingsValue (SettingsHive::currentUser, s.productKey, std::string ("ZJDEFAULT ") + s.parameter, SettingsValueType::binary, &s.value, sizeof (float)));

    auto pivlo = addPivlo (m_music);
    auto brixel = addBrixel (m_music);

    for (auto& s : stored)
        deleteSettingsValue (SettingsHive::currentUser, s.productKey, std::string ("ZJDEFAULT ") + s.parameter);

    ASSERT_NE (pivlo.track, nullptr);
    ASSERT_NE (brixel.track, nullptr);
    const Instance* instances[] = { &pivlo, &brixel };
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (stored[i].parameter);
        auto* parameter = PluginHost::findParameter (instances[i]->plugin(), stored[i].parameter);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getDefaultValue(), stored[i].value);
        EXPECT_EQ (parameter->getValue(), stored[i].value) << "and the value it starts with";

        // Still so once the instance has started (its first timer tick).
        m_session.renderUntil ([] { return false; }, 200);
        EXPECT_EQ (parameter->getDefaultValue(), stored[i].value);
    }

    // Parameters without a stored default keep their declared one.
    EXPECT_EQ (PluginHost::findParameter (pivlo.plugin(), audioThruName)->getDefaultValue(), 0.0f);
}

// A host that sends a value that is no number, or infinite, to any parameter
// of a product's own changes nothing: the plug-in keeps every value (its saved
// state and its audio show it), and the host reads the kept value back once
// the plug-in has told it again. Values off their defaults first, so that a
// reset could not pass for a kept value.
TEST_F (ZuHostParameterTest, NonFiniteValuesFromTheHostChangeNothing)
{
    // Brixel64 takes Pivlo64's gain as its trim when it links.
    constexpr float gain = 0.8f;
    auto pivlo = addPivlo (m_music);
    ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), audioGainName, gain));
    ASSERT_TRUE (PluginHost::waitUntil ([&] { auto c = m_monitor->getConnection (pivlo.hubId); return c && c->gain == gain; }, waitMs));
    auto brixel = addBrixel (m_bass);
    ASSERT_TRUE (waitForLink (brixel, pivlo));

    ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), "Bypass", 1.0f));
    ASSERT_TRUE (PluginHost::setParameter (pivlo.plugin(), audioThruName, 1.0f));
    ASSERT_TRUE (select (brixel, true));
    const auto pivloOut = delayed (m_music);
    const auto brixelOut = delayed (m_music, 0, trimForGain (gain));
    constexpr float tolerance = 1.0e-6f;
    ASSERT_TRUE (m_session.renderUntil ([&] {
        const auto position = m_session.getPosition() - blockSize;
        return position >= latency + crossfadeLength && blockMatches (brixel.output(), position, brixelOut, tolerance);
    },
                                        waitMs))
        << "Brixel64 plays B with the trim of Pivlo64's gain";

    struct Product
    {
        const char* name;
        const Instance* instance;
        const std::vector<ProductParameter>* parameters;
    };
    const Product products[] = { { "Pivlo64", &pivlo, &pivloParameters }, { "Brixel64", &brixel, &brixelParameters } };
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };

    for (const auto& product : products)
        for (const auto& parameter : *product.parameters)
            for (const float value : values)
            {
                SCOPED_TRACE (juce::String (product.name) + ": " + juce::String (value) + " to " + parameter.name);
                auto& plugin = product.instance->plugin();
                const auto stateOf = [&] {
                    auto state = PluginHost::getPluginStateXml (PluginHost::getState (plugin));
                    return state != nullptr ? programValues (*state, currentProgram (*state)) : std::map<juce::String, double> {};
                };
                const auto before = stateOf();
                ASSERT_EQ (before.count (parameter.idString), 1u);
                const auto kept = (float) before.at (parameter.idString);

                ASSERT_TRUE (PluginHost::setParameter (plugin, parameter.name, value));
                ASSERT_TRUE (m_session.renderUntil ([&] { return PluginHost::getParameter (plugin, parameter.name) == kept; }, waitMs))
                    << "the host reads " << PluginHost::getParameter (plugin, parameter.name) << ", not " << kept;
                EXPECT_EQ (stateOf(), before) << "every value as it was";
            }

    ASSERT_TRUE (renderAndCheck (20, { { &pivlo, pivloOut }, { &brixel, brixelOut } }, tolerance));
}

// The program list JUCE's VST3 wrapper adds: a value that is no number, or
// infinite, selects no program and changes no value (slot 0's values do not
// overwrite the current program's), and the host reads the current program back.
TEST_F (ZuHostParameterTest, NonFiniteProgramValuesFromTheHostSelectNothing)
{
    auto pivlo = addPivlo (m_music);
    auto brixel = addBrixel (m_bass);
    const std::pair<const Instance*, const char*> moved[] = { { &pivlo, audioGainName }, { &brixel, toggleABName } };
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
    constexpr int programIndex = 3;
    constexpr int numPrograms = 46; // the host's 0..1 spans them

    for (const auto& [instance, movedName] : moved)
    {
        SCOPED_TRACE (movedName);
        auto* program = PluginHost::findParameter (instance->plugin(), "Program");
        ASSERT_NE (program, nullptr);
        const auto stateOf = [&] { return PluginHost::getPluginStateXml (PluginHost::getState (instance->plugin())); };

        // Program 3, then one of its values off what slot 0 holds.
        program->beginChangeGesture();
        program->setValueNotifyingHost ((float) programIndex / (float) (numPrograms - 1));
        program->endChangeGesture();
        ASSERT_TRUE (m_session.renderUntil ([&] { auto s = stateOf(); return s != nullptr && currentProgram (*s) == programIndex; }, waitMs));
        ASSERT_TRUE (PluginHost::setParameter (instance->plugin(), movedName, 0.75f));
        m_session.renderBlocks (2);
        const auto before = stateOf();
        ASSERT_NE (before, nullptr);
        ASSERT_NE (programValues (*before, programIndex), programValues (*before, 0));
        const float kept = program->getValue();

        for (const float value : values)
        {
            SCOPED_TRACE (value);
            program->beginChangeGesture();
            program->setValueNotifyingHost (value);
            program->endChangeGesture();
            m_session.renderBlocks (2);
            const auto after = stateOf();
            ASSERT_NE (after, nullptr);
            EXPECT_EQ (currentProgram (*after), programIndex);
            EXPECT_EQ (programValues (*after, programIndex), programValues (*before, programIndex)) << "every value as it was";
            ASSERT_TRUE (m_session.renderUntil ([&] { return program->getValue() == kept; }, waitMs))
                << "the host reads " << program->getValue() << ", not " << kept;
        }
    }
}

#include "JuceAAX_GUI.h"
#include "JuceAAX_Processor.h"
#include "ZuAaxTestBusProcessor.h"
#include "ZuAaxTestEditor.h"
#include "ZuAaxTestIdentity.h"
#include "../ZuAaxTest.h"

#include "ZuAaxRef.h"

using AAXClasses::JuceAAX_GUI;
using AAXClasses::JuceAAX_Processor;
using zu::aax::test::createTestProcessor;
using zu::aax::test::makeTestProcessor;
using Set = juce::AudioChannelSet;
using Lines = std::vector<std::string>;

namespace
{
juce::AudioProcessor* stereoProcessor (bool withEditor)
{
    auto* processor = new ZuAaxTestBusProcessor (ZuAaxTestBusProcessor::Buses().withInput ("In", Set::stereo()).withOutput ("Out", Set::stereo()),
                                                 [] (const juce::AudioProcessor::BusesLayout& l) { return l.getMainInputChannelSet() == Set::stereo() && l.getMainOutputChannelSet() == Set::stereo(); });
    processor->addParameterOfCategory ("Gain", juce::AudioProcessorParameter::genericParameter);
    if (withEditor)
        processor->m_makeEditor = [] (juce::AudioProcessor& p) { return new ZuAaxTestEditor (p); };
    return processor;
}

/** The host's window: a plain top-level component on the display. */
struct HostWindow : juce::Component
{
    HostWindow()
    {
        setSize (800, 600);
        addToDesktop (0);
        setVisible (true);
    }
    ~HostWindow() override { removeFromDesktop(); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::grey); }
};

class JuceAAX_GUITest : public ZuAaxTest
{
protected:
    void start (bool withEditor)
    {
        makeTestProcessor = [withEditor] { return stereoProcessor (withEditor); };
        m_processor.assign (new JuceAAX_Processor (createTestProcessor));
        ASSERT_EQ (m_processor->Initialize (host().unknown()), AAX_SUCCESS);
        // The host answers for the instance's effect parameters, as it does for the view.
        IACFUnknown* parameters = static_cast<AAX_IEffectParameters*> (m_processor.get());
        host().hold (parameters);

        m_gui.assign (new JuceAAX_GUI());
        ASSERT_EQ (m_gui->Initialize (host().unknown()), AAX_SUCCESS);
    }

    void TearDown() override
    {
        if (m_gui)
        {
            m_gui->Uninitialize();
            m_gui.reset();
        }
        if (m_processor)
            m_processor->Uninitialize();
        m_window.reset();
        m_processor.reset(); // the host's hold goes with the host
        ZuAaxTest::TearDown();
        makeTestProcessor = nullptr;
    }

    void attach()
    {
        m_window = std::make_unique<HostWindow>();
        host().viewContainer().m_window = m_window->getWindowHandle();
        ASSERT_EQ (m_gui->SetViewContainer (host().viewContainer().unknown()), AAX_SUCCESS);
    }

    ZuAaxTestEditor* editor() const
    {
        auto* content = dynamic_cast<JuceAAX_GUI::ContentWrapperComponent*> (m_gui->content());
        return content != nullptr ? dynamic_cast<ZuAaxTestEditor*> (content->editor()) : nullptr;
    }

    Lines containerCalls (int op)
    {
        Lines found;
        for (const auto& call : host().log().callsTo ("viewContainer"))
            if (call.op == op)
            {
                std::string line;
                for (const auto& arg : call.args)
                    line += (line.empty() ? "" : " ") + arg;
                found.push_back (line);
            }
        return found;
    }

    void mouse (juce::Component& target, juce::ModifierKeys mods, bool down)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent event (source, {}, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
        auto* content = m_gui->content();
        if (down)
            content->mouseDown (event);
        else
            content->mouseUp (event);
    }

    ZuAaxRef<JuceAAX_Processor> m_processor;
    ZuAaxRef<JuceAAX_GUI> m_gui;
    std::unique_ptr<HostWindow> m_window;
};
} // namespace

TEST_F (JuceAAX_GUITest, EditorSizeReachesTheHostAndFollowsItsGrowth)
{
    start (true);
    ASSERT_NE (editor(), nullptr);
    zu::aax::ViewSize size { 0.0f, 0.0f };
    EXPECT_EQ (m_gui->GetViewSize (&size), AAX_SUCCESS);
    EXPECT_EQ (size.height, 400.0f);
    EXPECT_EQ (size.width, 600.0f);

    attach();
    EXPECT_TRUE (m_gui->content()->isOnDesktop());
    EXPECT_EQ (m_gui->content()->getPeer()->getNativeHandle() != nullptr, true);

    editor()->setSize (700, 450);
    EXPECT_EQ (m_gui->content()->getWidth(), 700);
    EXPECT_EQ (m_gui->content()->getHeight(), 450);
    EXPECT_EQ (containerCalls (4), (Lines { "450 700" }));

    // A picture of the view, kept with the build: painted here, from the
    // components alone, so nothing on the display needs to arrive first.
    const auto image = m_gui->content()->createComponentSnapshot (m_gui->content()->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (50, 50), juce::Colour (0xFF40A060)); // the parameter's control
    EXPECT_EQ (image.getPixelAt (300, 430), juce::Colour (0xFFE0C020));
    juce::File folder (ZU_SCREENSHOT_DIR);
    folder.createDirectory();
    juce::FileOutputStream out (folder.getChildFile ("aax_view_test_editor.png"));
    out.setPosition (0);
    out.truncate();
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));

    EXPECT_EQ (m_gui->SetViewContainer (nullptr), AAX_SUCCESS);
    EXPECT_EQ (m_gui->content(), nullptr);
    EXPECT_EQ (m_gui->GetViewSize (&size), AAX_ERROR_NULL_OBJECT);
}

TEST_F (JuceAAX_GUITest, HighlightsReachTheEditorInTheHostsColours)
{
    start (true);
    ASSERT_NE (editor(), nullptr);
    EXPECT_EQ (m_gui->SetControlHighlightInfo ("MasterBypassID", true, 2), AAX_SUCCESS);
    EXPECT_TRUE (editor()->m_highlights.empty());

    EXPECT_EQ (m_gui->SetControlHighlightInfo ("Gain", true, 2), AAX_SUCCESS);
    EXPECT_EQ (m_gui->SetControlHighlightInfo ("Gain", false, 9), AAX_SUCCESS);
    ASSERT_EQ (editor()->m_highlights.size(), 2u);
    EXPECT_EQ (editor()->m_highlights[0].parameterIndex, 0);
    EXPECT_TRUE (editor()->m_highlights[0].isHighlighted);
    EXPECT_EQ (editor()->m_highlights[0].suggestedColour, juce::Colour (0xFF008000));
    EXPECT_FALSE (editor()->m_highlights[1].isHighlighted);
    EXPECT_EQ (editor()->m_highlights[1].suggestedColour, juce::Colour (0xFF000000));

    const juce::uint32 colours[] { 0xFFFF0000, 0xFF0000FF, 0xFF008000, 0xFFFFFF00, 0xFF000000 };
    for (int32_t index = 0; index < 5; ++index)
        EXPECT_EQ (JuceAAX_GUI::highlightColour (index), juce::Colour (colours[index])) << index;
}

TEST_F (JuceAAX_GUITest, ParameterGesturesCarryTheHostsAndTheEventsModifiers)
{
    start (true);
    attach();
    host().viewContainer().m_modifiers = 0x100;

    mouse (editor()->control(), juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::rightButtonModifier), true);
    mouse (editor()->control(), juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier), false);
    mouse (*editor(), juce::ModifierKeys(), true); // no parameter there

    EXPECT_EQ (containerCalls (5), (Lines { "Gain " + std::to_string (0x100 | 8 | 2 | 16) }));
    EXPECT_EQ (containerCalls (7), (Lines { "Gain " + std::to_string (0x100 | 1 | 4) }));

    host().viewContainer().m_modifiers = 1 | 2 | 4 | 8;
    EXPECT_EQ (m_gui->getWin32Modifiers(), 5);
    EXPECT_EQ (m_gui->SetViewContainer (nullptr), AAX_SUCCESS);
    EXPECT_EQ (m_gui->getWin32Modifiers(), 0);
}

TEST_F (JuceAAX_GUITest, EditorlessProductAttachesAndDetaches)
{
    start (false);
    ASSERT_NE (m_gui->content(), nullptr);
    zu::aax::ViewSize size { -1.0f, -1.0f };
    EXPECT_EQ (m_gui->GetViewSize (&size), AAX_SUCCESS);
    EXPECT_EQ (m_gui->SetControlHighlightInfo ("Gain", true, 0), AAX_ERROR_NULL_OBJECT);

    attach();
    EXPECT_TRUE (m_gui->content()->isOnDesktop());
    EXPECT_EQ (m_gui->SetViewContainer (nullptr), AAX_SUCCESS);
    EXPECT_EQ (m_gui->content(), nullptr);
    EXPECT_EQ (m_gui->SetViewContainer (nullptr), AAX_SUCCESS); // twice: nothing more
}

// Pivlo64's editor in-process: on the stand-in hub with fake receivers, or
// with no hub at all; GL calls go to a recorder, so no window is needed.

#include "VornEditor.h"
#include "VornTestSupport.h"

#include <VornHubTestSupport.h>
#include <ZuControlTestSupport.h>
#include <ZuOglRecorder.h>
#include <ZuTestEnvironment.h>
#include <ZuThreadWait.h>
#include <core/processor/ZuWrapperType.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <map>

using namespace zu::test;

namespace
{
/** A hub whose answers the test scripts: the linked ids of the processor and
    the records of every id. For what the stand-in hub never reports (a
    linked id without a live record). */
class ScriptedHub final : public QuietVornManager
{
public:
    std::vector<int32_t> linkedIds;
    std::map<int32_t, vorncom::VornConnectionInfo> records;
    vorncom::IVorn* owner = nullptr;

    void addRecord (int32_t id, const char* name)
    {
        vorncom::VornConnectionInfo info;
        info.valid = 1;
        std::snprintf (info.name, sizeof (info.name), "%s", name);
        records[id] = info;
    }

    void dropConnection (int32_t) override
    {
        if (owner != nullptr)
            owner->setHubConnection (nullptr, vorncom::invalidId);
    }
    vorncom::VornConnectionInfo* getConnectionInfo (vorncom::VornConnectionInfo* info, int32_t id) override
    {
        const auto found = records.find (id);
        *info = found != records.end() ? found->second : vorncom::VornConnectionInfo();
        return info;
    }
    int32_t getLinkedIds (int32_t* ids, int32_t) override
    {
        std::copy (linkedIds.begin(), linkedIds.end(), ids);
        return (int32_t) linkedIds.size();
    }
};

/** A processor and its editor, made as a host makes them (createEditor), on
    the stand-in hub unless the test asks for none. */
class VornEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto folder = makeTemporaryFolder ("pivlo-editor-hub");
        if (withHub())
            installHub (HubBuild::test, folder);
        m_folder = std::make_unique<ScopedCommonFilesFolder> (folder);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    virtual bool withHub() const { return true; }

    void open (int numChannels = 2)
    {
        processor = makeVornProcessor (numChannels);
        editor.reset (dynamic_cast<VornEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        gl.setCurrentContext (&editor->getGlRoot().getContext());
    }

    /** The root's child of that name and type. */
    template <typename Type>
    Type& find (const juce::String& name)
    {
        for (auto* child : editor->getGlRoot().getChildren())
            if (child->getName() == name)
                if (auto* typed = dynamic_cast<Type*> (child))
                    return *typed;
        ADD_FAILURE() << "no " << name;
        static Type none { name };
        return none;
    }

    std::vector<ZuJuceDynamicDisplayLevelMeter*> meters()
    {
        std::vector<ZuJuceDynamicDisplayLevelMeter*> found;
        for (auto* child : editor->getGlRoot().getChildren())
            if (auto* meter = dynamic_cast<ZuJuceDynamicDisplayLevelMeter*> (child))
                found.push_back (meter);
        return found;
    }

    /** What a GUI timer tick does; with refresh, as after a parameter change. */
    void tick (bool refresh = false)
    {
        if (refresh)
            processor->setGuiRefreshNeeded (true);
        editor->timerCallback();
    }

    ZuOglRecorder gl;
    ZuOglFunctions::ScopedBinding binding { gl };
    std::unique_ptr<VornProcessor> processor;
    std::unique_ptr<VornEditor> editor;

private:
    std::unique_ptr<ScopedCommonFilesFolder> m_folder;
};

class VornEditorWithoutHubTest : public VornEditorTest
{
protected:
    bool withHub() const override { return false; }
};
} // namespace

//==============================================================================
TEST_F (VornEditorTest, IsTheBackgroundsSizeAndHasTheNamedControls)
{
    open();
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (editor->getWidth(), 450);
    EXPECT_EQ (editor->getHeight(), 117);

    EXPECT_EQ (find<ZuJuceTextEdit> ("m_textEditVornDisplay").getBounds(), juce::Rectangle<int> (170, 13, 110, 16));
    EXPECT_EQ (find<ZuJuceButton> ("m_btnDisplayReceiverConnection").getBounds(), juce::Rectangle<int> (320, 65, 110, 20));
    auto& audioThru = find<ZuJuceButton> ("m_btnAudioThru");
    EXPECT_EQ (audioThru.getBounds(), juce::Rectangle<int> (67, 68, 13, 13));
    EXPECT_EQ (audioThru.getParameterId(), VornProcessor::paramAudioThru);
    EXPECT_TRUE (audioThru.isInverted());
    EXPECT_EQ (meters().size(), 12u);
}

TEST_F (VornEditorTest, MetersAreLaidOutFromTheChannelCount)
{
    struct Case
    {
        int channels, width, step, shown;
    };
    const Case cases[] = {
        { 1, 15, 17, 8 },
        { 2, 15, 17, 8 },
        { 10, 12, 13, 10 },
        { 12, 10, 11, 12 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels");
        open (c.channels);
        ASSERT_EQ (processor->getNumChannels(), c.channels);

        const auto bars = meters();
        ASSERT_EQ (bars.size(), 12u);
        for (int i = 0; i < 12; ++i)
        {
            SCOPED_TRACE ("bar " + juce::String (i));
            EXPECT_EQ (bars[(size_t) i]->getBounds(), juce::Rectangle<int> (158 + c.step * i, 45, c.width, 6));
            EXPECT_EQ (bars[(size_t) i]->isVisible(), i < c.shown);
            EXPECT_EQ (bars[(size_t) i]->getObserver().get(), processor->getMeter (i)) << "bar i shows channel i";
            EXPECT_EQ (processor->getMeter (i)->getFallRateDbPerSecond(), ZuJuceObserverLevelMeter::noFall) << "the bar's hold falls, not the observer";
        }
        editor.reset();
    }
}

TEST_F (VornEditorTest, TheCaptionShowsTheLinkedReceivers)
{
    open();
    auto& caption = find<ZuJuceButton> ("m_btnDisplayReceiverConnection");
    auto* hub = processor->getHub();
    ASSERT_NE (hub, nullptr);

    tick();
    EXPECT_EQ (caption.getText(), "No Connection");
    EXPECT_TRUE (caption.isDimmed());

    FakeVornInstance first (vorncom::receiverMagic, "B"), second (vorncom::receiverMagic, "C");
    first.connect (vorncom::maxChannels);
    second.connect (vorncom::maxChannels);
    ASSERT_TRUE (hub->link (first.getUniqueId(), processor->getUniqueId()));
    tick();
    EXPECT_EQ (caption.getText(), "B");
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ (caption.getStateText (state), "B") << "every state shows it";

    ASSERT_TRUE (hub->link (second.getUniqueId(), processor->getUniqueId()));
    tick();
    EXPECT_EQ (caption.getText(), "Multiple");

    hub->unlink (first.getUniqueId(), processor->getUniqueId());
    hub->unlink (second.getUniqueId(), processor->getUniqueId());
    tick();
    EXPECT_EQ (caption.getText(), "No Connection");
}

TEST_F (VornEditorWithoutHubTest, ALinkedIdWithoutALiveRecordKeepsTheCaption)
{
    open();
    ScriptedHub hub;
    hub.owner = processor.get();
    hub.addRecord (1, "Own");
    hub.addRecord (5, "Brixel");
    processor->setHubConnection (&hub, 1);
    auto& caption = find<ZuJuceButton> ("m_btnDisplayReceiverConnection");

    hub.linkedIds = { 5 };
    tick();
    EXPECT_EQ (caption.getText(), "Brixel");

    hub.linkedIds = { 9 }; // linked, but the hub has no live record of it
    tick();
    EXPECT_EQ (caption.getText(), "Brixel");

    hub.linkedIds = { 5, 9 };
    tick();
    EXPECT_EQ (caption.getText(), "Multiple");

    editor.reset();
    processor.reset(); // drops the connection on the scripted hub
}

TEST_F (VornEditorTest, ATypedNameReachesTheHubCutBeforeASplitCharacter)
{
    open();
    auto& field = find<ZuJuceTextEdit> ("m_textEditVornDisplay");
    tick (true);
    EXPECT_EQ (field.getText(), "PIVLO " + juce::String (processor->getInstanceNumber())) << "the default name";

    // 127 ASCII bytes, then a two-byte character on bytes 127 and 128, then more: 200 characters.
    const auto name = juce::String::repeatedString ("a", 127) + juce::String::fromUTF8 ("\xc3\xa9") + juce::String::repeatedString ("b", 72);
    ASSERT_EQ (name.length(), 200);
    field.editFinished (name);

    const auto stored = processor->getInstanceName();
    EXPECT_EQ (stored, std::string (127, 'a')) << "the split character and everything after it are left out";
    vorncom::VornConnectionInfo record;
    processor->getHub()->getConnectionInfo (&record, processor->getUniqueId());
    EXPECT_EQ (std::string (record.name), stored) << "the hub's record carries the name";
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (record.name, (int) sizeof (record.name)));

    // An emptied name becomes the default again at the next refresh.
    field.editFinished ({});
    EXPECT_EQ (processor->getInstanceName(), "");
    tick (true);
    EXPECT_EQ (field.getText(), "PIVLO " + juce::String (processor->getInstanceNumber()));
    EXPECT_EQ (processor->getInstanceName(), field.getText().toStdString());
}

TEST_F (VornEditorTest, AudioThruClickSetsTheParameterAndAHostChangeShowsAtTheNextTick)
{
    open();
    auto& audioThru = find<ZuJuceButton> ("m_btnAudioThru");
    EXPECT_EQ (audioThru.getStateIndex(), 1) << "off shows the hollow frame";

    struct Counter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changes += index == VornProcessor::paramAudioThru; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int changes = 0;
    } counter;
    processor->addListener (&counter);

    click (audioThru);
    EXPECT_EQ (processor->getParameterRecord (VornProcessor::paramAudioThru).value, 1.0f);
    EXPECT_EQ (audioThru.getStateIndex(), 0) << "on shows the filled frame";
    EXPECT_EQ (counter.changes, 1);

    processor->setParam (VornProcessor::paramAudioThru, 0.0f); // as the host would
    EXPECT_EQ (audioThru.getStateIndex(), 0) << "not before the tick";
    tick();
    EXPECT_EQ (audioThru.getStateIndex(), 1);
    EXPECT_EQ (processor->getParameterRecord (VornProcessor::paramAudioThru).value, 0.0f);
    EXPECT_EQ (counter.changes, 2) << "the shown change is not sent back";

    processor->removeListener (&counter);
}

TEST_F (VornEditorWithoutHubTest, WithoutAHubTheNoticeOpensAndTheNameFieldReadsInvalidPivlo)
{
    open();
    ASSERT_EQ (processor->getHub(), nullptr);
    auto& notice = editor->getLibraryNotice();
    EXPECT_TRUE (notice.isPopupOpen()) << "open after construction";
    EXPECT_EQ (notice.getPopupPanel().getBounds(), juce::Rectangle<int> (80, 0, 270, 117));
    EXPECT_EQ (notice.getPopupPanel().getStateColour (0), 0xe6282828u);
    EXPECT_EQ (notice.getMessageLine (1).getText(), " A required library is either missing or does");
    EXPECT_FALSE (notice.getCloseButton().isVisible());

    tick();
    auto& field = find<ZuJuceTextEdit> ("m_textEditVornDisplay");
    EXPECT_EQ (field.getText(), "Invalid PIVLO");
    EXPECT_TRUE (field.isDimmed());
    EXPECT_TRUE (notice.isVisible()) << "the (?) trigger";
    EXPECT_EQ (notice.getText(), "(?)");
    EXPECT_EQ (notice.getBounds(), juce::Rectangle<int> (275, 14, 12, 12));

    // The web-site button opens the site once and closes the notice.
    juce::StringArray launched;
    notice.setUrlLauncher ([&launched] (const juce::String& url) { launched.add (url); });
    auto& web = notice.getWebSiteButton();
    ASSERT_TRUE (web.isVisible());
    click (web);
    EXPECT_EQ (launched, juce::StringArray (VornComLibInfo::getWebAddress()));
    EXPECT_FALSE (notice.isPopupOpen());
    EXPECT_FALSE (web.isVisible());
    EXPECT_FALSE (notice.getMessageLine (0).isVisible());

    // It opens again after a parameter change (the processor asks for a GUI refresh).
    processor->setParam (VornProcessor::paramGain, 0.7f);
    tick();
    EXPECT_TRUE (notice.isPopupOpen());
    EXPECT_EQ (launched.size(), 1);
}

TEST_F (VornEditorTest, WithAHubTheNoticeStaysClosedAndItsTriggerHidden)
{
    open();
    tick (true);
    EXPECT_FALSE (editor->getLibraryNotice().isPopupOpen());
    EXPECT_FALSE (editor->getLibraryNotice().isVisible());
    EXPECT_FALSE (find<ZuJuceTextEdit> ("m_textEditVornDisplay").isDimmed());
}

TEST_F (VornEditorTest, TheAboutBoxOpensFromItsHotspotAndClosesFromItsBackground)
{
    open();
    auto& about = editor->getInfoScreen();
    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (161, 66, 128, 37));
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (about.getText(), "") << "an invisible hotspot";

    click (about);
    ASSERT_TRUE (about.isPopupOpen());
    EXPECT_EQ (about.getPopupPanel().getStateColour (0), 0xe6282828u);
    EXPECT_EQ (about.getTitleLine().getText(), "Tovian Audio PIVLO");
    EXPECT_EQ (about.getTitleLine().getBounds(), juce::Rectangle<int> (163, 20, 170, 15));
    EXPECT_EQ (about.getVersionLine().getText(), "Version 1.0.3.0 64bit");
    EXPECT_EQ (about.getNoticeLine().getText(), VornInfoScreen::getRightsNotice());
    EXPECT_TRUE (about.getNoticeLine().getText().contains ("2023"));
    EXPECT_EQ (about.getTechnologyLineButton().getBounds(), juce::Rectangle<int> (90, 100, 270, 15));
    EXPECT_FALSE (about.getCloseButton().isVisible());

    click (about.getPopupBackground());
    EXPECT_FALSE (about.isPopupOpen());
    EXPECT_FALSE (about.getTitleLine().isVisible());
    EXPECT_FALSE (about.getTechnologyLineButton().isVisible());
}

TEST (VornInfoScreenTest, TheTechnologyLineFollowsTheWrapperNumber)
{
    const std::pair<int, const char*> cases[] = {
        { 0, "" },
        { 1, "VST by Steinberg Media Technologies GmbH" },
        { 2, "VST3 by Steinberg Media Technologies GmbH" },
        { 3, "AU by Apple Computer Inc" },
        { 4, "AU by Apple Computer Inc" },
        { 5, "AudioSuite and RTAS technology by Avid" },
        { 6, "AAX technology by Avid" },
        { 7, "" },
    };
    for (const auto& [number, line] : cases)
        EXPECT_EQ (VornInfoScreen::getTechnologyLine (number), juce::String (line)) << "wrapper " << number;

    // JUCE 7 numbers AAX 5: the line goes by this system's number.
    EXPECT_EQ (VornInfoScreen::getTechnologyLine (zu::wrapperTypeNumberFromJuce (juce::AudioProcessor::wrapperType_AAX)), "AAX technology by Avid");
}

TEST_F (VornEditorTest, OpensAndClosesTwentyTimesWhileAudioFeedsTheMeters)
{
    processor = makeVornProcessor (12);
    processor->prepareToPlay (48000.0, 256);
    auto block = makeFilled (12, 256, 0.5f);

    for (int round = 0; round < 20; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> opened (processor->createEditor());
        auto& root = dynamic_cast<VornEditor&> (*opened).getGlRoot();
        gl.setCurrentContext (&root.getContext());
        root.setRenderingEnabled (true);
        for (int frame = 0; frame < 3; ++frame)
        {
            processor->processBlock (block, noMidi());
            root.renderFrame();
            dynamic_cast<VornEditor&> (*opened).timerCallback();
        }
        gl.clear();
    }
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
}

TEST_F (VornEditorTest, FramesOnTheirOwnThreadBesideTicksLinksAndRenames)
{
    open();
    auto* hub = processor->getHub();
    ASSERT_NE (hub, nullptr);
    auto& root = editor->getGlRoot();
    auto& field = find<ZuJuceTextEdit> ("m_textEditVornDisplay");

    // The render thread draws while the message thread changes what it reads.
    std::atomic<bool> stop { false };
    std::atomic<int> frames { 0 };
    std::thread renderThread ([&] {
        ZuOglRecorder threadGl (16);
        threadGl.setStoring (false);
        threadGl.setCurrentContext (&root.getContext());
        ZuOglFunctions::ScopedBinding threadBinding (threadGl);
        while (! stop)
        {
            root.renderFrame();
            ++frames;
        }
    });

    FakeVornInstance receiver (vorncom::receiverMagic, "B");
    receiver.connect (vorncom::maxChannels);
    auto block = makeFilled (2, 256, 0.5f);
    processor->prepareToPlay (48000.0, 256);
    for (int round = 0; round < 50; ++round)
    {
        if (round % 2 == 0)
            hub->link (receiver.getUniqueId(), processor->getUniqueId());
        else
            hub->unlink (receiver.getUniqueId(), processor->getUniqueId());
        processor->processBlock (block, noMidi());
        field.editFinished ("Name " + juce::String (round));
        tick (round % 5 == 0);
        click (editor->getInfoScreen());
        click (editor->getInfoScreen().getPopupBackground());
    }

    const int target = frames.load() + 10;
    EXPECT_TRUE (waitUntil ([&] { return frames.load() >= target; })) << "frames went on";
    stop = true;
    renderThread.join();
    EXPECT_EQ (processor->getInstanceName(), "Name 49");
}

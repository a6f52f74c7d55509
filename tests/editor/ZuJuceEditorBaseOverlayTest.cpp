#include "ZuOglRecordingRig.h"
#include "ZuTestWait.h"

#include "core/system/ZuRegistry.h"
#include "gui/widgets/ZuJuceGridComponent.h"

#include <juce_cryptography/juce_cryptography.h>

#include <zu_platform/ZuSystem.h>

#include <gtest/gtest.h>

#include <set>

using namespace zu::test;
using namespace juce::gl;

namespace
{
// A driver that answers its own version and extensions.
struct DriverRecorder final : ZuOglRecorder
{
    DriverRecorder (std::string v, std::string e) : version (std::move (v)), extensions (std::move (e)) {}

    const GLubyte* glGetString (GLenum n) override
    {
        const auto& text = n == GL_VERSION ? version : n == GL_EXTENSIONS ? extensions
                                                   : n == GL_VENDOR       ? vendor
                                                                          : renderer;
        return reinterpret_cast<const GLubyte*> (text.c_str());
    }

    std::string version, extensions, vendor { "Mesa" }, renderer { "llvmpipe" };
};

// Keys, modifiers and mouse as a test sets them.
struct TestInput final : ZuJuceDebugInput
{
    bool isKeyDown (int keyCode) const override { return keys.count (keyCode) != 0; }
    juce::ModifierKeys getModifiers() const override { return modifiers; }
    juce::Point<int> getMousePosition (const juce::Component&) const override { return mouse; }

    std::set<int> keys;
    juce::ModifierKeys modifiers;
    juce::Point<int> mouse { 5, 5 };
};

struct WarningCounter
{
    WarningCounter()
    {
        // Warnings other tests' first frames posted go before counting starts.
        EXPECT_TRUE (pumpPostedMessages());
        ZuJuceEditorBase::resetOpenGLCheck();
        previous = ZuJuceEditorBase::setOpenGLWarningHandler ([this] (const juce::String& title, const juce::String&) { titles.add (title); });
    }
    ~WarningCounter() { ZuJuceEditorBase::setOpenGLWarningHandler (previous); }

    ZuJuceEditorBase::OpenGLWarningHandler previous;
    juce::StringArray titles;
};

void setDebugFeatures (bool on)
{
    const juce::uint8 value[] = { (juce::uint8) (on ? 1 : 0), 0, 0, 0 };
    writeRegistryValue ("Tovian Audio", "ShowDebugFeatures", value, 4, ZuRegistryType::int32);
}

// A rig with debug features on and the test's input.
struct DebugRig
{
    DebugRig()
    {
        ZuJuceEditorBase::resetDebugDisplays();
        setDebugFeatures (true);
        rig.editor->setDebugInput (&input);
        rig.editor->timerCallback();
    }
    ~DebugRig()
    {
        setDebugFeatures (false);
        ZuJuceEditorBase::resetDebugDisplays();
    }

    void press (int key, int frames = 1)
    {
        input.keys.insert (key);
        for (int i = 0; i < frames; ++i)
            rig.frame();
        input.keys.erase (key);
        rig.frame();
    }

    ZuOglRecordingRig rig { 900, 400 };
    TestInput input;
};

struct DebugOutputCapture
{
    DebugOutputCapture()
    {
        previous = zu::platform::setDebugOutputCapture ([this] (const std::string& line) { lines.add (line); });
    }
    ~DebugOutputCapture() { zu::platform::setDebugOutputCapture (previous); }

    std::function<void (const std::string&)> previous;
    juce::StringArray lines;
};
} // namespace

TEST (ZuJuceEditorBaseOverlayTest, TimingGraphTicksBudgetAndBarsFollowThePixelScale)
{
    using Mark = ZuJuceEditorBase::GraphMark;
    const auto count = [] (const std::vector<Mark>& marks, juce::uint32 colour) {
        return std::count_if (marks.begin(), marks.end(), [colour] (const Mark& m) { return m.colour == colour; });
    };

    // 40 pixels over 32 ms: 1 pixel per ms, 40 ticks, full every tenth, tall every fifth.
    const auto gui = ZuJuceEditorBase::computeTimingGraph ({ 40, 100, 40, 10 }, 32, 16.666666f, 4.5, 20.0);
    EXPECT_EQ (count (gui, 0xbfffffff), 40);
    EXPECT_EQ (gui[0].area, juce::Rectangle<int> (40, 100, 1, 10));
    EXPECT_EQ (gui[5].area, juce::Rectangle<int> (45, 103, 1, 7));
    EXPECT_EQ (gui[1].area, juce::Rectangle<int> (41, 105, 1, 5));
    ASSERT_EQ (count (gui, 0xff008000), 1);
    const auto green = std::find_if (gui.begin(), gui.end(), [] (const Mark& m) { return m.colour == 0xff008000; });
    EXPECT_EQ (green->area, juce::Rectangle<int> (56, 100, 1, 10)) << "green at pixel 16";
    EXPECT_EQ (gui[gui.size() - 2].area, juce::Rectangle<int> (40, 108, 4, 2)) << "yellow bar, smoothed 4.5 ms";
    EXPECT_EQ (gui.back().area, juce::Rectangle<int> (60, 107, 1, 3)) << "red peak at 20 ms";

    // Units over ten times the width: nothing at all.
    EXPECT_TRUE (ZuJuceEditorBase::computeTimingGraph ({ 0, 0, 10, 10 }, 101, 5.0f, 1.0, 1.0).empty());
    // Between one and five units a pixel: a tick every fifth unit.
    const auto coarse = ZuJuceEditorBase::computeTimingGraph ({ 0, 0, 20, 10 }, 40, 0.0f, 0.0, 0.0);
    EXPECT_EQ (count (coarse, 0xbfffffff), 10) << "k = 0, 5, ... 45 at 0.4 pixels a unit";
    EXPECT_EQ (count (coarse, 0xff008000), 0) << "no budget, no green";
}

TEST (ZuJuceEditorBaseOverlayTest, TheFirstFrameReadsTheDriverOnceAndWarnsOnlyForAnOldDriverWithoutNpotTextures)
{
    struct Case
    {
        std::string version, extensions;
        bool warns;
    };
    const Case cases[] = { { "1.4 Mesa", "GL_EXT_foo", true }, { "2.1 Mesa", "GL_EXT_foo", false }, { "1.4 Mesa", "GL_EXT_a GL_ARB_texture_non_power_of_two", false } };
    for (const auto& c : cases)
    {
        WarningCounter warnings;
        ZuOglRecordingRig rig;
        DriverRecorder driver (c.version, c.extensions);
        {
            ZuOglFunctions::ScopedBinding binding (driver);
            rig.frame();
            rig.frame();
        }
        ZuOglRecordingRig second;
        second.frame();

        // The frames ran here; a warning they posted is delivered by now.
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (warnings.titles.size(), c.warns ? 1 : 0) << c.version;
        EXPECT_EQ (ZuJuceEditorBase::getGlVersionText(), juce::String (c.version)) << "the first frame's, not the second editor's";
        EXPECT_EQ (ZuJuceEditorBase::getGlVendorText(), "Mesa");
        EXPECT_EQ (ZuJuceEditorBase::getGlRendererText(), "llvmpipe");
    }
}

TEST (ZuJuceEditorBaseOverlayTest, TheProfilingDisplayListsItsLinesInOrderAndTheChecksumWhenKnown)
{
    const auto file = juce::File::createTempFile ("plugin.so");
    file.replaceWithText ("the plug-in's bytes");
    ZuJuceEditorBase::setPluginFile (file);

    ZuOglRecordingRig rig;
    rig.processor->getProfiler().setEnabled (true);
    rig.frame();
    const auto first = rig.editor->getLastInfoLines();
    ASSERT_EQ (first.size(), 5 + rig.processor->getProfiler().getNumItems() + 2);
    EXPECT_EQ (first[4], "Plug-in checksum: ...") << "nothing prepared before a tick";

    rig.editor->timerCallback();
    const auto expected = juce::MD5 (file).toHexString().toUpperCase();
    EXPECT_TRUE (waitUntil ([&] { rig.frame(); return rig.editor->getLastInfoLines()[4].endsWith (expected); }));

    const auto lines = rig.editor->getLastInfoLines();
    EXPECT_TRUE (lines[0].startsWith ("Transport time: "));
    EXPECT_TRUE (lines[1].startsWith ("Block Size: "));
    EXPECT_EQ (lines[2], "Plug-in path: " + file.getFullPathName());
    EXPECT_EQ (lines[3], "Plug-in time-stamp: " + file.getLastModificationTime().toString (true, true, true, true));
    EXPECT_EQ (lines[4], "Plug-in checksum: " + expected);
    EXPECT_EQ (lines[5], rig.processor->getProfiler().getItem (0).getDescription());
    EXPECT_EQ (lines[lines.size() - 2], "Input config: Stereo (L R)");
    EXPECT_EQ (lines[lines.size() - 1], "Output config: Stereo (L R)");
    EXPECT_GT (rig.gl.count ("glRecti"), 40) << "the strip and its graphs";

    // A file that cannot be read: 32 zeros.
    ZuJuceEditorBase::setPluginFile (file.getSiblingFile ("missing.so"));
    rig.editor->timerCallback();
    rig.frame();
    EXPECT_EQ (rig.editor->getLastInfoLines()[4], "Plug-in checksum: " + juce::String::repeatedString ("0", 32));

    file.deleteFile();
    ZuJuceEditorBase::setPluginFile (juce::File::getSpecialLocation (juce::File::currentApplicationFile));
}

TEST (ZuJuceEditorBaseOverlayTest, KeysActOncePerPressAndOnlyWithDebugFeatures)
{
    DebugRig debug;

    debug.press (juce::KeyPress::F1Key, 10);
    EXPECT_EQ (ZuJuceEditorBase::getInspectorMode(), 1) << "held for ten frames: one step";
    debug.press (juce::KeyPress::F1Key);
    debug.press (juce::KeyPress::F1Key);
    EXPECT_EQ (ZuJuceEditorBase::getInspectorMode(), 0);

    debug.press (juce::KeyPress::F2Key);
    debug.press (juce::KeyPress::F4Key);
    EXPECT_TRUE (ZuJuceEditorBase::isGridTreePanelOn());
    EXPECT_TRUE (ZuJuceEditorBase::isStreamInfoPanelOn());

    // Without the setting (copied by the tick) keys do nothing; switched displays stay.
    setDebugFeatures (false);
    debug.rig.editor->timerCallback();
    debug.press (juce::KeyPress::F4Key);
    EXPECT_TRUE (ZuJuceEditorBase::isStreamInfoPanelOn());
}

TEST (ZuJuceEditorBaseOverlayTest, F3NeedsAllThreeModifiersAndStaysArmedWithout)
{
    DebugRig debug;
    DebugOutputCapture output;

    debug.input.keys.insert (juce::KeyPress::F3Key);
    debug.rig.frame();
    EXPECT_TRUE (output.lines.isEmpty());

    // Still held, now with the modifiers: the key was never disarmed.
    debug.input.modifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier | juce::ModifierKeys::altModifier);
    debug.rig.frame();
    ASSERT_GE (output.lines.size(), 3);
    EXPECT_EQ (output.lines[0], "Mouse coordinates: (5,5)");
    EXPECT_TRUE (output.lines[1].contains ("[0,0]-[900,400]")) << output.lines[1];
    EXPECT_TRUE (output.lines[2].contains ("+-- Base OpenGL Component")) << output.lines[2];
}

TEST (ZuJuceEditorBaseOverlayTest, F6WritesTheParametersAsTheStateWriterPrintsThem)
{
    DebugRig debug;
    DebugOutputCapture output;
    debug.rig.processor->setParam (4, 0.1f);
    debug.press (juce::KeyPress::F6Key);

    ASSERT_EQ (output.lines.size(), 1);
    const auto xml = juce::parseXML (output.lines[0]);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("TovianAudioPreset"));
    EXPECT_EQ (xml->getStringAttribute ("FileVersion"), "1");
    auto* parameters = xml->getChildByName ("Parameters");
    ASSERT_NE (parameters, nullptr);
    EXPECT_EQ (parameters->getStringAttribute ("Gain"), "0.5");
    EXPECT_EQ (parameters->getStringAttribute ("AudioThru"), "0.10000000149011611938") << "the float as the state keeps it";
    EXPECT_EQ (parameters->getNumAttributes(), debug.rig.processor->getNumNormalParameters());
}

TEST (ZuJuceEditorBaseOverlayTest, F8StepsTheHistogramAndShiftF8ClearsItOnlyWhileShown)
{
    DebugRig debug;
    debug.input.modifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    debug.press (juce::KeyPress::F8Key);
    EXPECT_EQ (ZuJuceEditorBase::getHistogramMode(), 1) << "Shift while off switches it on";

    debug.input.modifiers = {};
    debug.press (juce::KeyPress::F8Key);
    EXPECT_EQ (ZuJuceEditorBase::getHistogramMode(), 2);
    debug.press (juce::KeyPress::F8Key);
    EXPECT_EQ (ZuJuceEditorBase::getHistogramMode(), 0);
}

TEST (ZuJuceEditorBaseOverlayTest, TheHistogramLegendNamesModalMeanAndShare)
{
    int counts[ZuJuceProcessorBase::cpuHistogramBins] {};
    int mean = -1, modal = -1;
    EXPECT_EQ (ZuJuceEditorBase::describeCpuHistogram (counts, mean, modal), "Green=modal average(0 - 100%), Blue=mean average (0), Red=over 100%");

    counts[10] = 300;
    counts[20] = 100;
    EXPECT_EQ (ZuJuceEditorBase::describeCpuHistogram (counts, mean, modal), "Green=modal average(10 - 75.0%), Blue=mean average (12), Red=over 100%");
    EXPECT_EQ (modal, 10);
    EXPECT_EQ (mean, 12);

    counts[10] = 100;
    ZuJuceEditorBase::describeCpuHistogram (counts, mean, modal);
    EXPECT_EQ (modal, 0) << "no count above 100: modal 0";
}

TEST (ZuJuceEditorBaseOverlayTest, F7StepsThroughTheReferenceImagesByPath)
{
    DebugRig debug;
    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Tovian Audio").getChildFile (debug.rig.processor->getProductInfo().name);
    const auto step = [&] (bool shift) {
        debug.input.modifiers = shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        debug.press (juce::KeyPress::F7Key);
        EXPECT_TRUE (pumpPostedMessages()) << "the step the frame handed to the message thread";
        debug.rig.frame();
        return debug.rig.editor->isReferenceOverlayOn() ? folder.getChildFile (debug.rig.editor->getReferenceImagePath()).getRelativePathFrom (folder) : juce::String ("off");
    };

    EXPECT_EQ (step (false), "off") << "no folder";

    juce::Image picture (juce::Image::ARGB, 4, 3, true);
    for (auto name : { "b.png", "a.png", "sub/c.png" })
    {
        auto file = folder.getChildFile (name);
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (picture, out);
    }

    EXPECT_EQ (step (false), "a.png");
    EXPECT_EQ (step (false), "b.png");
    EXPECT_EQ (step (false), "sub/c.png");
    EXPECT_GT (debug.rig.gl.count ("glTexImage2D"), 0) << "the image was drawn";
    const int deletedBefore = debug.rig.gl.count ("glDeleteTextures");
    EXPECT_EQ (step (false), "off");
    EXPECT_EQ (debug.rig.gl.count ("glDeleteTextures"), deletedBefore + 1) << "off: its texture goes";
    EXPECT_EQ (step (true), "sub/c.png") << "Shift from off: the last";
    folder.getParentDirectory().deleteRecursively();
}

TEST (ZuJuceEditorBaseOverlayTest, F9HeldScalesTheWindowFromDoubleSizeCappedByTheDisplay)
{
    DebugRig debug;
    auto& editor = *debug.rig.editor;
    editor.setInitialBounds ({ 0, 0, 900, 400 });
    const juce::uint8 one[] = { 1, 0, 0, 0 };
    writeRegistryValue ("Tovian Audio", "F9ScalesWindow", one, 4, ZuRegistryType::int32);

    editor.timerCallback();
    EXPECT_EQ (editor.getWidth(), 900) << "not while F9 is up";

    debug.input.keys.insert (juce::KeyPress::F9Key);
    editor.timerCallback();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (editor.localPointToGlobal (juce::Point<int>()));
    const int maxWidth = display != nullptr ? display->userArea.getWidth() : 1800;
    const int maxHeight = display != nullptr ? display->userArea.getHeight() : 800;
    EXPECT_EQ (editor.getWidth(), juce::jmin (1800, maxWidth));
    EXPECT_EQ (editor.getHeight(), juce::jmin (800, maxHeight));

    // Two degrees on: a little smaller.
    editor.timerCallback();
    EXPECT_EQ (editor.getHeight(), juce::jmin ((int) ((400.0f * std::cos (0.034906585f) + 1200.0f) * 0.5f), maxHeight));

    // Without the company setting F9 leaves the window alone.
    deleteRegistryValue ("Tovian Audio", "F9ScalesWindow");
    editor.setSize (900, 400);
    editor.timerCallback();
    EXPECT_EQ (editor.getWidth(), 900);
}

TEST (ZuJuceEditorBaseOverlayTest, TheInspectorListsTheComponentsUnderTheMouseAndTheChainUp)
{
    DebugRig debug;
    auto& editor = *debug.rig.editor;
    ZuJuceControl outer ("outer");
    ZuJuceControl inner ("");
    debug.rig.add (outer, { 100, 50, 200, 100 });
    {
        const juce::ScopedLock lock (debug.rig.root().getRenderLock());
        outer.addChildComponent (inner);
        inner.setBounds (10, 10, 50, 50);
    }

    // Children before their parents, hidden ones included.
    const auto under = ZuJuceEditorBase::componentsUnderPoint (editor, { 120, 70 });
    EXPECT_EQ (under, (juce::Array<juce::Component*> { &editor.getCover(), &inner, &outer, &debug.rig.root(), &editor }));

    const auto line = editor.describeComponent (inner, { 120, 70 });
    EXPECT_TRUE (line.startsWith ("  [hidden](")) << "no name: the type name; " << line;
    EXPECT_TRUE (line.contains (")[no editor] (0x")) << line;
    EXPECT_TRUE (line.endsWith ("Position: 10, 10 Size: 50, 50")) << line;
    EXPECT_TRUE (line.contains (" (0x" + juce::String::toHexString ((juce::pointer_sized_int) static_cast<juce::Component*> (&inner)).paddedLeft ('0', 16) + ")")) << line;

    editor.setVisible (true); // as a host shows it
    debug.input.mouse = { 120, 70 };
    debug.press (juce::KeyPress::F1Key);
    const auto lines = editor.getLastInfoLines();
    ASSERT_GE (lines.size(), 4);
    EXPECT_EQ (lines[0], "Mouse: (120, 70)");
    EXPECT_EQ (lines[1], "Mouse Over:");
    EXPECT_TRUE (lines[2].contains ("[hidden]")) << "the deepest component, hidden or not: " << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines.contains ("Components directly under the mouse:"));
    EXPECT_GT (debug.rig.gl.count ("glRecti"), 4 * 4) << "outlines";
}

TEST (ZuJuceEditorBaseOverlayTest, TheGridTreeAndTheDumpShowGridsWithTheirTracks)
{
    DebugRig debug;
    auto& editor = *debug.rig.editor;
    ZuJuceGridComponent outerGrid, innerGrid, lastGrid;
    outerGrid.setName ("outer grid");
    lastGrid.setName ("last grid");
    {
        const juce::ScopedLock lock (debug.rig.root().getRenderLock());
        debug.rig.root().addAndMakeVisible (outerGrid);
        debug.rig.root().addAndMakeVisible (lastGrid);
        outerGrid.addAndMakeVisible (innerGrid);
        outerGrid.setBounds (0, 0, 200, 100);
        outerGrid.setNumColumns (2);
        outerGrid.setNumRows (1);
    }

    juce::Array<ZuJuceEditorBase::GridTreeRow> rows;
    ZuJuceEditorBase::buildGridTreeRows (editor, {}, true, rows);
    ASSERT_EQ (rows.size(), 3);
    EXPECT_EQ (rows[0].grid, &outerGrid);
    EXPECT_EQ (rows[0].ancestorFlags, (juce::Array<bool> { false, true })) << "the root is no grid: not passed as last";
    EXPECT_FALSE (rows[0].isLast);
    EXPECT_EQ (rows[1].grid, &innerGrid);
    EXPECT_EQ (rows[1].ancestorFlags, (juce::Array<bool> { false, true, true })) << "the outer grid is not the last grid";
    EXPECT_TRUE (rows[1].isLast);
    EXPECT_EQ (rows[2].grid, &lastGrid);
    EXPECT_TRUE (rows[2].isLast);

    DebugOutputCapture output;
    ZuJuceEditorBase::dumpComponentTree (editor, {}, true, {}, editor);
    const auto text = output.lines.joinIntoString ("\n");
    EXPECT_TRUE (text.contains ("|-- outer grid")) << text;
    EXPECT_TRUE (text.contains ("Columns (2): [0:")) << text;
    EXPECT_TRUE (text.contains ("\r\n")) << "columns and rows in one output, two lines";
    EXPECT_TRUE (text.contains ("+-- last grid")) << text;
    EXPECT_TRUE (text.contains ("+-- [no name]")) << "the inner grid: " << text;

    // The panel draws a row per grid.
    debug.press (juce::KeyPress::F2Key);
    EXPECT_TRUE (ZuJuceEditorBase::isGridTreePanelOn());
}

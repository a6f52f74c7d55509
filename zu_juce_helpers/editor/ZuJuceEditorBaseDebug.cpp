// Debug keys F1..F9 and the displays they switch (render thread, inside a
// frame), and the F9 window scaling (message thread, in the tick).

#include "editor/ZuJuceEditorBase.h"

#include "core/system/ZuRegistry.h"
#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglChildComponent.h"
#include "gui/widgets/ZuJuceGridComponent.h"

#include <zu_platform/ZuSystem.h>

#include <cmath>

using namespace juce::gl;

namespace
{
// Shared by every editor of the process: a display switched on in one shows in all.
struct DebugDisplays
{
    // Indices into armed and keyCodes, one per handled function key; F5 has no entry, and numKeys
    // sizes both arrays.
    enum Key
    {
        f1,
        f2,
        f3,
        f4,
        f6,
        f7,
        f8,
        f9,
        numKeys
    };
    // A key fires only while its flag is true: runDebugKeys clears it after firing and sets it
    // again once the key is seen up, so holding a key acts once per press. All eight start armed.
    std::atomic<bool> armed[numKeys] { true, true, true, true, true, true, true, true };
    // F1 steps this through 0, 1 and 2; drawInspector writes its text lines only in mode 1.
    std::atomic<int> inspectorMode { 0 };
    std::atomic<bool> gridTreePanel { false };
    std::atomic<bool> streamInfoPanel { false };
    // F8 steps this through 0, 1 and 2; drawCpuHistogram scales the bars linearly in mode 1 and
    // logarithmically in the other modes.
    std::atomic<int> histogramMode { 0 };
    // Not atomic: only scaleWindowStep and resetDebugDisplays touch it.
    float scalingAngle = 0.0f; // message thread
};

// A function-local static, built on the first call; every editor gets the same instance.
DebugDisplays& displays()
{
    static DebugDisplays d;
    return d;
}

// Indexed by DebugDisplays::Key, so its order must match the enum's.
const int keyCodes[DebugDisplays::numKeys] = { juce::KeyPress::F1Key, juce::KeyPress::F2Key, juce::KeyPress::F3Key, juce::KeyPress::F4Key, juce::KeyPress::F6Key, juce::KeyPress::F7Key, juce::KeyPress::F8Key, juce::KeyPress::F9Key };

// Converts to std::string and hands the text to the platform's writeDebugOutput.
void debugOutput (const juce::String& text)
{
    zu::platform::writeDebugOutput (text.toStdString());
}
} // namespace

//==============================================================================
int ZuJuceEditorBase::getInspectorMode() noexcept { return displays().inspectorMode.load(); }
// Plain atomic loads, so the render and message threads can both read the switches.
bool ZuJuceEditorBase::isGridTreePanelOn() noexcept { return displays().gridTreePanel.load(); }
bool ZuJuceEditorBase::isStreamInfoPanelOn() noexcept { return displays().streamInfoPanel.load(); }
int ZuJuceEditorBase::getHistogramMode() noexcept { return displays().histogramMode.load(); }

// Rearms every key, switches every display off and sets the scaling angle back to zero.
void ZuJuceEditorBase::resetDebugDisplays() noexcept
{
    auto& d = displays();
    for (auto& armed : d.armed)
        armed = true;
    d.inspectorMode = 0;
    d.gridTreePanel = false;
    d.streamInfoPanel = false;
    d.histogramMode = 0;
    d.scalingAngle = 0.0f;
}

// Takes the render lock because showReferenceImage writes the path under the same lock.
juce::String ZuJuceEditorBase::getReferenceImagePath() const
{
    const ZuOglComponentUser::ScopedRenderLock lock (m_glRoot);
    return m_referenceImagePath;
}

//==============================================================================
void ZuJuceEditorBase::runDebugKeys()
{
    // Polls key states once per call, turning a held key into a single event per press through the
    // armed flags.
    auto& d = displays();
    auto& input = getDebugInput();
    const auto modifiers = input.getModifiers();

    for (int key = 0; key < DebugDisplays::numKeys; ++key)
    {
        // Seeing the key up is what rearms it.
        if (! input.isKeyDown (keyCodes[key]))
        {
            d.armed[key] = true;
            continue;
        }
        // Still held since it last fired: wait for a release.
        if (! d.armed[key].load())
            continue;

        switch (key)
        {
            case DebugDisplays::f1:
                // 0 → 1 → 2 → 0.
                d.inspectorMode = (d.inspectorMode.load() + 1) % 3;
                break;
            case DebugDisplays::f2:
                d.gridTreePanel = ! d.gridTreePanel.load();
                break;
            case DebugDisplays::f3:
            {
                // Only with all three modifiers; otherwise the key stays armed.
                if (! (modifiers.isCtrlDown() && modifiers.isShiftDown() && modifiers.isAltDown()))
                    continue;
                // Prints the mouse in top-level coordinates, then dumps the whole tree with the
                // top-level component as root, marked as last and at a zero offset.
                auto& top = *getTopLevelComponent();
                const auto mouse = input.getMousePosition (top);
                debugOutput ("Mouse coordinates: (" + juce::String (mouse.x) + "," + juce::String (mouse.y) + ")");
                dumpComponentTree (top, {}, true, {}, top);
                break;
            }
            case DebugDisplays::f4:
                // F4 flips the stream info panel on or off.
                d.streamInfoPanel = ! d.streamInfoPanel.load();
                break;
            case DebugDisplays::f6:
                // F6 sends the parameter XML from buildParameterDump to the debug output.
                debugOutput (buildParameterDump());
                break;
            case DebugDisplays::f7:
            {
                // The step lists and decodes files: the message thread does it.
                const bool backwards = modifiers.isShiftDown();
                // The editor may be gone by the time the message thread runs the lambda: the
                // SafePointer then reads null and nothing happens.
                juce::Component::SafePointer<ZuJuceEditorBase> safe (this);
                juce::MessageManager::callAsync ([safe, backwards] {
                    if (safe != nullptr)
                        safe->showReferenceImage (backwards);
                });
                break;
            }
            case DebugDisplays::f8:
                // Shift clears the processor's histogram only while a histogram mode is on; Shift
                // with the mode at 0, like a plain press, steps the mode.
                if (modifiers.isShiftDown() && d.histogramMode.load() != 0)
                {
                    if (auto* processor = getProcessor())
                        processor->clearCpuHistogram();
                }
                else
                    d.histogramMode = (d.histogramMode.load() + 1) % 3;
                break;
            case DebugDisplays::f9:
                // F9 here flips the processor's line ring; the same key also drives
                // scaleWindowStep on the message thread.
                if (auto* processor = getProcessor())
                    processor->setDebugLineRingShown (! processor->isDebugLineRingShown());
                break;
            default:
                break;
        }
        // Reached only after a key has acted (F3 without its modifiers leaves by continue), so it
        // disarms until release.
        d.armed[key] = false;
    }
}

//==============================================================================
juce::String ZuJuceEditorBase::buildParameterDump()
{
    // No processor gives an empty string.
    auto* processor = getProcessor();
    if (processor == nullptr)
        return {};

    juce::XmlElement root ("TovianAudioPreset");
    auto* parameters = root.createNewChildElement ("Parameters");
    // Each reported parameter becomes one attribute of Parameters, named by its id string; ids run
    // from 0 to getNumNormalParameters() - 1.
    for (int id = 0; id < processor->getNumNormalParameters(); ++id)
    {
        if (! processor->isParameterReported (id))
            continue;

        // As the state writer prints values: "0.5", whatever the locale.
        parameters->setAttribute (processor->getParamIdString (id), ZuJuceProcessorBase::formatStateValue (processor->getParameterRecord (id).value));
    }

    // Product key, version and parameter map version go on the root element beside the Parameters
    // child.
    const auto& product = processor->getProductInfo();
    root.setAttribute ("RegistryPath", product.key);
    root.setAttribute ("Version", product.version);
    root.setAttribute ("FileVersion", juce::String (processor->getParamMapVersion()));

    // An empty dtd leaves the DOCTYPE line out of the text.
    juce::XmlElement::TextFormat format;
    format.dtd = {};
    return root.toString (format);
}

void ZuJuceEditorBase::showReferenceImage (bool backwards)
{
    auto* processor = getProcessor();
    const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                            .getChildFile ("Tovian Audio")
                            .getChildFile (processor != nullptr ? processor->getProductInfo().name : juce::String());

    // A recursive search for PNG files; a missing folder gives an empty list, which leaves no
    // index in range below, so the overlay switches off.
    auto files = folder.isDirectory() ? folder.findChildFiles (juce::File::findFiles, true, "*.png") : juce::Array<juce::File>();
    // The system lists in no fixed order: by path, so that F7 steps predictably.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });

    // With the overlay off, forward starts at the first file and backward at the last: with 3
    // files, backwards gives 2.
    int index = backwards ? files.size() - 1 : 0;
    if (m_referenceOverlayOn.load())
    {
        // With the overlay on, steps from the file now shown. If that path is no longer listed,
        // position stays -1: forward then gives 0, backward gives -2 and switches the overlay off.
        int position = -1;
        for (int i = 0; i < files.size(); ++i)
            if (files.getReference (i).getFullPathName() == getReferenceImagePath())
                position = i;
        index = position + (backwards ? -1 : 1);
    }

    // Path, image and texture are read by the render thread, so they change only under the render
    // lock.
    const ZuOglComponentUser::ScopedRenderLock lock (m_glRoot);
    if (! juce::isPositiveAndBelow (index, files.size()))
    {
        // Stepping past either end switches the overlay off: forward from index 2 of 3 gives 3, so
        // F7 cycles through every file and then an off state.
        m_referenceOverlayOn = false;
        m_referenceImagePath.clear();
        m_referenceImage = {};
        m_referenceTexture.setImage ({});
        m_referenceTextureStale = true; // its GL name goes in the next frame
        return;
    }

    m_referenceImagePath = files.getReference (index).getFullPathName();
    // A file that fails to decode gives an invalid image; drawReferenceImage checks isValid and
    // draws nothing for it.
    m_referenceImage = juce::ImageFileFormat::loadFrom (files.getReference (index));
    m_referenceTexture.setEditor (this);
    m_referenceTexture.setImage (m_referenceImage);
    // Switched on only after the image and texture are set, and still under the lock.
    m_referenceOverlayOn = true;
}

void ZuJuceEditorBase::deleteStaleReferenceTexture()
{
    // exchange clears the flag even when no GL name exists, so each stale mark is acted on at most
    // once.
    if (m_referenceTextureStale.exchange (false) && m_referenceTexture.getTextureName() != 0)
        m_referenceTexture.deleteTexture();
}

void ZuJuceEditorBase::drawReferenceImage()
{
    // Holding Ctrl hides the overlay for as long as it is held, to compare against the live
    // editor.
    if (getDebugInput().getModifiers().isCtrlDown() || ! m_referenceImage.isValid())
        return;

    // Colour and GL state are set before upload and draw; the texture is drawn at the image's own
    // bounds.
    m_glRoot.setColour (0x40ffffff);
    m_glRoot.applyState();
    // Upload happens in the render frame; if it leaves no GL name, the draw is skipped.
    m_referenceTexture.upload (&m_glRoot);
    if (m_referenceTexture.getTextureName() != 0)
        m_referenceTexture.draw (m_referenceImage.getBounds());
}

//==============================================================================
juce::Array<juce::Component*> ZuJuceEditorBase::componentsUnderPoint (juce::Component& component, juce::Point<int> point)
{
    // Descendants come before their ancestors in the list.
    juce::Array<juce::Component*> found;
    collectComponentsUnderPoint (component, point, found);
    return found;
}

// Tests bounds only, not visibility or hitTest, so hidden and covered components are found too.
// The point moves into each child's space: (50,40) with a child at (20,10) becomes (30,30).
void ZuJuceEditorBase::collectComponentsUnderPoint (juce::Component& component, juce::Point<int> point, juce::Array<juce::Component*>& found)
{
    for (auto* child : component.getChildren())
        collectComponentsUnderPoint (*child, point - child->getPosition(), found);

    if (component.getLocalBounds().contains (point))
        found.add (&component);
}

juce::String ZuJuceEditorBase::describeComponent (juce::Component& c, juce::Point<int> mouseInTop)
{
    // Two spaces indent each entry under its heading.
    juce::String line ("  ");
    if (! c.isVisible())
        line << "[hidden]";
    // Reports disabled when the component or its direct parent is disabled; higher ancestors are
    // not checked.
    if (! c.isEnabled() || (c.getParentComponent() != nullptr && ! c.getParentComponent()->isEnabled()))
        line << "[disabled]";

    // The name is preferred; the type name of a GL child shows only when the name is empty.
    auto* child = dynamic_cast<ZuOglChildComponent*> (&c);
    if (c.getName().isNotEmpty())
        line << c.getName();
    else if (child != nullptr)
        line << "(" << child->getTypeName() << ")";
    if (child != nullptr && child->getEditor() == nullptr)
        line << "[no editor]";

    // The address, zero-padded to 16 hex digits, tells apart components that share a name.
    line << " (0x" << juce::String::toHexString ((juce::pointer_sized_int) &c).paddedLeft ('0', 16) << ")";

    // For grids, mouseInTop is moved into grid coordinates; the cell is appended only when
    // getCellAt reports a hit.
    if (auto* grid = dynamic_cast<ZuJuceGridComponent*> (&c))
    {
        int column = 0, row = 0;
        const auto* top = getTopLevelComponent();
        if (grid->getCellAt (grid->getLocalPoint (top, mouseInTop), column, row))
            line << " [" << column << "," << row << "]";
    }

    // Position is relative to the parent component.
    line << "Position: " << c.getX() << ", " << c.getY() << " Size: " << c.getWidth() << ", " << c.getHeight();
    return line;
}

void ZuJuceEditorBase::drawInspector()
{
    // Runs per frame and appends to m_infoLines; in inspector modes other than 1 only the outlines
    // are drawn.
    auto& top = *getTopLevelComponent();
    const auto mouse = getDebugInput().getMousePosition (top);
    const bool withText = getInspectorMode() == 1;

    if (withText)
        m_infoLines.add ("Mouse: (" + juce::String (mouse.x) + ", " + juce::String (mouse.y) + ")");

    juce::StringArray underLines;
    // Every component whose bounds hold the mouse is outlined in half-transparent blue; its text
    // is kept apart and goes after the parent chain.
    const auto under = componentsUnderPoint (top, mouse);
    if (! under.isEmpty() && withText)
        underLines.add ("Components directly under the mouse:");
    for (auto* c : under)
    {
        outlineRect (getLocalArea (c->getParentComponent(), c->getBounds()), juce::Colour ((juce::uint8) 0, 0, 255, (juce::uint8) 128));
        if (withText)
            underLines.add (describeComponent (*c, mouse));
    }

    // The deepest component at the mouse, hidden ones included below the
    // deepest visible one, then up through its parents.
    auto* deepest = top.getComponentAt (mouse);
    if (deepest != nullptr)
    {
        // getComponentAt stops above children it skips; this loop keeps descending through
        // children whose bounds and hitTest accept the point, ignoring visibility. Children are
        // tried from the last index down, and the loop ends when a pass finds none.
        for (bool descended = true; descended;)
        {
            descended = false;
            // Recomputed each pass because deepest has moved down a level.
            const auto local = deepest->getLocalPoint (&top, mouse);
            for (int i = deepest->getNumChildComponents(); --i >= 0;)
            {
                auto* child = deepest->getChildComponent (i);
                const auto inChild = local - child->getPosition();
                if (child->getLocalBounds().contains (inChild) && child->hitTest (inChild.x, inChild.y))
                {
                    deepest = child;
                    descended = true;
                    break;
                }
            }
        }
    }

    if (withText)
        m_infoLines.add ("Mouse Over:");
    // The deepest component is outlined pure red; each parent loses 16 red and gains 16 green
    // (255, 239, …, 15), so 16 levels are outlined and any further ancestors are listed without
    // outline.
    int n = 255;
    // The walk ends at the top-level component even if it has a parent.
    for (auto* c = deepest; c != nullptr; c = (c == &top ? nullptr : c->getParentComponent()))
    {
        if (n != 0)
        {
            outlineRect (getLocalArea (c->getParentComponent(), c->getBounds()), juce::Colour ((juce::uint8) n, (juce::uint8) (255 - n), 0));
            n = n > 16 ? n - 16 : 0;
        }
        if (withText)
            m_infoLines.add (describeComponent (*c, mouse));
    }

    // Components under the mouse follow the Mouse Over chain.
    m_infoLines.addArray (underLines);
}

//==============================================================================
void ZuJuceEditorBase::buildGridTreeRows (juce::Component& component, const juce::Array<bool>& ancestorFlags, bool isLast, juce::Array<GridTreeRow>& rows)
{
    // Only grids get a row, but the recursion passes through every component, so grids under
    // non-grids still appear.
    if (dynamic_cast<ZuJuceGridComponent*> (&component) != nullptr)
        rows.add ({ ancestorFlags, &component, isLast });

    // One flag per level: true where that level still has a later sibling, so the drawn vertical
    // bar continues.
    auto childFlags = ancestorFlags;
    childFlags.add (! isLast);

    // isLast is judged among grid children only: with children [grid, label, grid] lastGrid is 2,
    // so child 2 draws "+-" and child 0 "|-"; with no grid child, none is last.
    int lastGrid = -1;
    for (int i = 0; i < component.getNumChildComponents(); ++i)
        if (dynamic_cast<ZuJuceGridComponent*> (component.getChildComponent (i)) != nullptr)
            lastGrid = i;

    for (int i = 0; i < component.getNumChildComponents(); ++i)
        buildGridTreeRows (*component.getChildComponent (i), childFlags, i == lastGrid, rows);
}

void ZuJuceEditorBase::drawGridTreePanel()
{
    auto& top = *getTopLevelComponent();
    juce::Array<GridTreeRow> rows;
    // The top-level component is treated as the last at its level.
    buildGridTreeRows (top, {}, true, rows);

    const int width = getWidth();
    // A 220-pixel-wide panel on the right edge, 12 pixels per row plus 20: 5 rows give 80.
    fillRect ({ width - 220, 0, 220, rows.size() * 12 + 20 }, juce::Colour (0x96000000));

    const auto& input = getDebugInput();
    const auto mouseInTop = input.getMousePosition (top);
    const auto mouse = getLocalPoint (&top, mouseInTop);
    const auto modifiers = input.getModifiers();
    auto* font = m_glRoot.getFont (ZuOglComponent::fontText10);

    for (int i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows.getReference (i);
        auto* grid = dynamic_cast<ZuJuceGridComponent*> (row.grid);
        // Row i sits at y 10 + 12·i, inset 10 pixels from the panel's sides.
        const juce::Rectangle<int> area (width - 210, 10 + 12 * i, 200, 12);

        juce::String prefix;
        // Four characters per ancestor level.
        for (bool flag : row.ancestorFlags)
            prefix << (flag ? "|   " : "    ");
        prefix << (row.isLast ? "+- " : "|- ");

        juce::String name = row.grid->getName().isNotEmpty() ? row.grid->getName() : juce::String ("[no name]");
        int column = 0, cellRow = 0;
        // The cast succeeds because buildGridTreeRows adds rows only for grids.
        if (grid->getCellAt (grid->getLocalPoint (&top, mouseInTop), column, cellRow))
            name = "[" + juce::String (column) + "," + juce::String (cellRow) + "]" + name;

        juce::uint32 nameColour = row.grid->isVisible() ? 0xffffffff : 0xff808080;
        // Hovering a row outlines each cell and the grid, flashing between red and green every 500
        // ms of the clock, and shows the name in yellow.
        if (area.contains (mouse))
        {
            const bool red = (juce::int64) m_glRoot.getClock().getMilliseconds() % 1000 < 500;
            const auto outline = juce::Colour (red ? 0x80ff0000 : 0x8000ff00);
            for (int c = 0; c < grid->getNumColumns(); ++c)
                for (int r = 0; r < grid->getNumRows(); ++r)
                    outlineRect (getLocalArea (grid, grid->getCellBounds (c, r)), outline);
            outlineRect (getLocalArea (grid->getParentComponent(), grid->getBounds()), outline);
            nameColour = 0xffffff00;

            // Shift turns the grid's own debug outline on and Ctrl off; the setting stays after
            // the mouse leaves.
            if (modifiers.isShiftDown())
                grid->setDebugOutline (true);
            else if (modifiers.isCtrlDown())
                grid->setDebugOutline (false);
        }

        drawText (prefix, area, 0, juce::Colours::white);
        // The name starts right after the prefix; without a font the width is 0 and the name is
        // drawn over the prefix.
        const int prefixWidth = font != nullptr ? font->getTextWidth (prefix) : 0;
        drawText (name, area.withTrimmedLeft (prefixWidth), 0, juce::Colour (nameColour));
    }
}

void ZuJuceEditorBase::drawStreamInfoPanel()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    // 92 pixels fit the six 12-pixel rows from y 10 with a margin.
    fillRect ({ 0, 0, 220, 92 }, juce::Colour (0x96000000));
    // The sample rate is printed with no decimals.
    const juce::String lines[] = {
        "Sample Rate           : " + juce::String (processor->getSampleRate(), 0),
        "Input Channels        : " + juce::String (processor->getTotalNumInputChannels()),
        "Output Channels       : " + juce::String (processor->getTotalNumOutputChannels()),
        "Block Size            : " + juce::String (processor->getBlockSize()),
        "Latency               : " + juce::String (processor->getLatencySamples()),
        "Transport Pos (smpls) : " + juce::String (processor->getTimeInSamples()),
    };
    // 6 is the length of lines.
    for (int i = 0; i < 6; ++i)
        drawText (lines[i], { 10, 10 + 12 * i, 200, 12 }, 0, juce::Colours::white);
}

void ZuJuceEditorBase::addDebugLineRing()
{
    auto* processor = getProcessor();
    if (processor == nullptr || ! processor->isDebugLineRingShown())
        return;

    for (int i = 0; i < processor->getDebugLineCount(); ++i)
    {
        // Reads getDebugLineCount() slots from getDebugLineStart() on; slots whose text begins
        // with a zero byte are skipped.
        const int slot = processor->getDebugLineStart() + i;
        const auto* text = processor->getDebugLineText (slot);
        if (text[0] != 0)
            m_infoLines.add (juce::String (juce::CharPointer_UTF8 (text)) + " (" + juce::String (processor->getDebugLineStamp (slot)) + ")");
    }
}

//==============================================================================
juce::String ZuJuceEditorBase::describeCpuHistogram (const int* counts, int& mean, int& modal)
{
    // One pass gathers the total count, the index-weighted sum and the modal bin; strict > keeps
    // the earliest bin on ties.
    juce::int64 total = 0, weighted = 0;
    int largest = 0;
    modal = 0;
    for (int i = 0; i < ZuJuceProcessorBase::cpuHistogramBins; ++i)
    {
        total += counts[i];
        weighted += (juce::int64) i * counts[i];
        if (counts[i] > largest)
        {
            largest = counts[i];
            modal = i;
        }
    }
    // A largest count of 100 or less forces the modal bin to 0.
    if (largest <= 100)
        modal = 0;
    // Integer mean of the bin index: 2 samples in bin 10 and 1 in bin 40 give 60 / 3 = 20.
    mean = total > 0 ? (int) (weighted / total) : 0;

    // The modal bin's share of all samples to one decimal; with no samples the literal "100" is
    // shown.
    const auto share = total > 0 ? juce::String ((double) counts[modal] * 100.0 / (double) total, 1) : juce::String ("100");
    return "Green=modal average(" + juce::String (modal) + " - " + share + "%), Blue=mean average (" + juce::String (mean) + "), Red=over 100%";
}

void ZuJuceEditorBase::drawCpuHistogram()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    const int mode = getHistogramMode();
    const int* counts = processor->getCpuHistogram();
    constexpr int bins = ZuJuceProcessorBase::cpuHistogramBins;
    const int width = getWidth(), height = getHeight();
    // Bars grow up from y height - 30; a full bar is height - 60 tall, so it reaches y 30.
    const int bottom = height - 30, full = height - 60;

    int mean = 0, modal = 0;
    const auto legend = describeCpuHistogram (counts, mean, modal);

    // The log scale tops out at the larger of 100 and the modal count. The linear mode uses the
    // largest non-modal count, at least 100, so a dominant modal bar is clipped to full height and
    // the rest stay readable: modal 5000, others up to 300, gives top 300.
    int top = juce::jmax (100, counts[modal]);
    if (mode == 1)
    {
        top = 100;
        for (int i = 0; i < bins; ++i)
            if (i != modal)
                top = juce::jmax (top, counts[i]);
    }
    const double logTop = top >= 1 ? std::log10 ((double) top) : 1.0;

    auto& gl = ZuOglFunctions::current();
    m_glRoot.setLineWidth (1.0f);
    m_glRoot.applyState();
    // Every line up to glEnd goes in one GL_LINES batch, so text is drawn only after glEnd.
    gl.glBegin (GL_LINES);
    // A bar is three adjacent one-pixel vertical lines.
    const auto bar = [&] (int x, int y0, int y1, juce::uint32 colour) {
        m_glRoot.setColour (colour);
        for (int dx = 0; dx < 3; ++dx)
        {
            m_glRoot.vertex (x + dx, y0);
            m_glRoot.vertex (x + dx, y1);
        }
    };
    for (int i = 0; i < bins; ++i)
    {
        // Bins are 4 pixels apart from x 30: three for the bar, one for the tick line at x + 4.
        const int x = 30 + 4 * i;
        // The mean's faint blue full-height column is drawn before that bin's bar.
        if (i == mean)
            bar (x, bottom, 30, 0x804040ff);

        int barHeight = 0;
        if (mode == 1)
            barHeight = juce::jmin ((int) ((juce::int64) full * counts[i] / top), full);
        else if (counts[i] > 0)
            barHeight = (int) (full * juce::jlimit (0.0, 1.0, std::log10 ((double) counts[i]) / logTop));
        if (barHeight > 0)
            bar (x, bottom, bottom - barHeight, i == modal ? 0xff008000 : (i < 100 ? 0xffffff00 : 0xffff0000));

        // A tick after each bin, stronger every tenth bin; white up to bin 100, reddish beyond.
        const juce::uint8 alpha = i % 10 == 0 ? 192 : 128;
        m_glRoot.setColour (juce::Colour ((juce::uint8) 255, (juce::uint8) (i <= 100 ? 255 : 64), (juce::uint8) (i <= 100 ? 255 : 64), alpha).getARGB());
        m_glRoot.vertex (x + 4, bottom);
        m_glRoot.vertex (x + 4, 30);
    }

    // Horizontal grid lines and their values.
    juce::Array<std::pair<int, int>> gridLines; // y, value
    // The next power of ten at or above top: top 300 gives ceil(2.48) = 3, so 1000.
    const double power = std::pow (10.0, std::ceil (logTop));
    if (mode == 1)
    {
        // Linear mode: one line per tenth of that power below top, so 0, 100 and 200 for top 300.
        const int step = juce::jmax (1, (int) (power / 10.0));
        for (int k = 0; k < top; k += step)
            gridLines.add ({ bottom - (int) ((juce::int64) k * full / top), k });
    }
    else
    {
        // Log mode: lines at power, power/10 and so on down to 1, each at its log height.
        for (double v = power; v >= 1.0; v /= 10.0)
            gridLines.add ({ bottom - (int) (full * std::log10 (v) / logTop), (int) v });
    }
    m_glRoot.setColour (0xc0ffffff);
    for (const auto& line : gridLines)
    {
        m_glRoot.vertex (30, line.first);
        // Grid lines run from x 30 to x 830.
        m_glRoot.vertex (830, line.first);
    }
    gl.glEnd();

    drawText (legend, { 10, height - 25, width - 20, 20 }, 0, juce::Colours::white);
    for (const auto& line : gridLines)
        drawText (juce::String (line.second), { 0, line.first - 5, 25, 10 }, 1, juce::Colours::white);
}

//==============================================================================
void ZuJuceEditorBase::dumpComponentTree (juce::Component& component, const juce::Array<bool>& ancestorFlags, bool isLast, juce::Point<int> offset, juce::Component& top)
{
    // Five characters per ancestor level.
    juce::String indent;
    for (bool flag : ancestorFlags)
        indent << (flag ? "|    " : "     ");

    juce::String line (indent);
    // "!" marks a visible component with zero width or height.
    line << ((component.isVisible() && (component.getWidth() == 0 || component.getHeight() == 0)) ? "!" : " ");
    if (&component != &top)
        line << (isLast ? "+-- " : "|-- ");
    line << (component.getName().isNotEmpty() ? component.getName() : juce::String ("[no name]"));
    if (auto* child = dynamic_cast<ZuOglChildComponent*> (&component))
        line << "[" << child->getTypeName() << "]";
    if (! component.isVisible())
        line << "<invisible>";

    // Converted from the parent into top-level coordinates; the top-level component itself shows
    // at 0,0.
    const auto position = &component == &top ? juce::Point<int>() : top.getLocalPoint (component.getParentComponent(), component.getPosition());
    juce::ignoreUnused (offset);
    line << " [" << position.x << "," << position.y << "]-[" << (position.x + component.getWidth()) << "," << (position.y + component.getHeight())
         << "], local (" << component.getX() << "," << component.getY() << "," << component.getWidth() << "," << component.getHeight() << ")";
    debugOutput (line);

    // Grids add a line of columns and rows, each as [index:computed,size] with "min to max" added
    // unless both limits are -1.
    if (auto* grid = dynamic_cast<ZuJuceGridComponent*> (&component))
    {
        const auto trackIndent = indent + (isLast ? "      " : "|     ");
        const auto track = [] (int index, int computed, int size, juce::Point<int> limits) {
            juce::String entry ("[" + juce::String (index) + ":" + juce::String (computed) + "," + juce::String (size));
            if (! (limits.x == -1 && limits.y == -1))
                entry << "," << limits.x << " to " << limits.y;
            return entry + "]";
        };
        juce::String text (" " + trackIndent + "Columns (" + juce::String (grid->getNumColumns()) + "): ");
        for (int c = 0; c < grid->getNumColumns(); ++c)
            text << track (c, grid->getColumnWidth (c), grid->getColumnSize (c), grid->getColumnLimits (c));
        text << "\r\n " << trackIndent << "Rows (" << grid->getNumRows() << "): ";
        for (int r = 0; r < grid->getNumRows(); ++r)
            text << track (r, grid->getRowHeight (r), grid->getRowSize (r), grid->getRowLimits (r));
        debugOutput (text);
    }

    auto childFlags = ancestorFlags;
    childFlags.add (! isLast);
    const int count = component.getNumChildComponents();
    for (int i = 0; i < count; ++i)
    {
        auto& child = *component.getChildComponent (i);
        // Here isLast counts all children, not only grids as in buildGridTreeRows.
        dumpComponentTree (child, childFlags, i == count - 1, offset + child.getPosition(), top);
    }
}

//==============================================================================
void ZuJuceEditorBase::scaleWindowStep()
{
    auto& input = getDebugInput();
    // Acts only while F9 is held, debug features are on and the F9ScalesWindow company setting is
    // non-zero; each call is one step, so the size keeps swinging while the key is held.
    if (! input.isKeyDown (juce::KeyPress::F9Key) || ! isDebugFeaturesEnabled() || readCompanySettingInt ("F9ScalesWindow") == 0)
        return;

    auto& d = displays();
    const float w0 = (float) m_initialBounds.getWidth(), h0 = (float) m_initialBounds.getHeight();
    const float a = d.scalingAngle;
    // Size is w0·(cos a + 3)/2: at a = 0 it is 2·w0, at cos a = -1 it is w0, so a 400-wide start
    // swings between 800 and 400.
    float w = (w0 * std::cos (a) + 3.0f * w0) * 0.5f;
    float h = (h0 * std::cos (a) + 3.0f * h0) * 0.5f;
    // The angle grows by a fixed step each call and is wrapped back so it stays bounded.
    d.scalingAngle = a + 0.034906585f;
    if (d.scalingAngle > 6.2831855f)
        d.scalingAngle -= 6.2831855f;

    // Width and height are clamped to the user area of the display holding the editor's top-left
    // corner.
    const auto corner = localPointToGlobal (juce::Point<int>());
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (corner))
    {
        w = juce::jmin ((float) display->userArea.getWidth(), w);
        h = juce::jmin ((float) display->userArea.getHeight(), h);
    }
    // The position stays; the float size is truncated to whole pixels.
    setBounds (getX(), getY(), (int) w, (int) h);
}

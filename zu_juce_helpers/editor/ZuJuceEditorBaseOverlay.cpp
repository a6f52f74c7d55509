// The info overlay: the first-frame OpenGL check, the profiling display and
// the info panel (render thread, inside a frame, the root's render lock held).

#include "editor/ZuJuceEditorBase.h"

#include "core/layouts/ChannelLayout.h"
#include "core/system/ZuJuceAsyncMD5.h"
#include "gui/fonts/ZuJuceOglFont.h"

#include <cstdlib>
#include <cstring>

using namespace juce::gl;

namespace
{
constexpr juce::uint32 white = 0xffffffff;

// What the process's first frame read of the driver; every editor answers it.
struct GlTexts
{
    juce::SpinLock lock;
    juce::String version, vendor, renderer;
    std::atomic<bool> checked { false };
    std::atomic<bool> warned { false }; // the "Open GL Warning", at most once per process
};

GlTexts& glTexts()
{
    static GlTexts texts;
    return texts;
}

struct WarningHandler
{
    juce::SpinLock lock;
    ZuJuceEditorBase::OpenGLWarningHandler handler;
};

WarningHandler& warningHandler()
{
    static WarningHandler h;
    return h;
}

// The plug-in file the profiling display describes, its time-stamp text and
// its checksum job: made on the message thread (the tick), so that a frame
// never touches the file; frames read them once published.
struct PluginFileInfo
{
    juce::File file;
    juce::String timeStamp;
    std::unique_ptr<ZuJuceAsyncMD5> checksum;
};

struct PluginFileState
{
    juce::CriticalSection lock; // message thread only: preparing and replacing
    juce::File file = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
    std::unique_ptr<PluginFileInfo> info;
    std::atomic<PluginFileInfo*> published { nullptr };
    std::vector<std::unique_ptr<PluginFileInfo>> retired; // a frame may still read an old one
};

PluginFileState& pluginFileState()
{
    static PluginFileState state;
    return state;
}

juce::String readGlString (GLenum name)
{
    const auto* text = ZuOglFunctions::current().glGetString (name);
    return text != nullptr ? juce::String (reinterpret_cast<const char*> (text)) : juce::String();
}
} // namespace

//==============================================================================
juce::String ZuJuceEditorBase::getGlVersionText()
{
    const juce::SpinLock::ScopedLockType sl (glTexts().lock);
    return glTexts().version;
}

juce::String ZuJuceEditorBase::getGlVendorText()
{
    const juce::SpinLock::ScopedLockType sl (glTexts().lock);
    return glTexts().vendor;
}

juce::String ZuJuceEditorBase::getGlRendererText()
{
    const juce::SpinLock::ScopedLockType sl (glTexts().lock);
    return glTexts().renderer;
}

void ZuJuceEditorBase::resetOpenGLCheck()
{
    auto& texts = glTexts();
    const juce::SpinLock::ScopedLockType sl (texts.lock);
    texts.version = texts.vendor = texts.renderer = {};
    texts.checked = false;
    texts.warned = false;
}

ZuJuceEditorBase::OpenGLWarningHandler ZuJuceEditorBase::setOpenGLWarningHandler (OpenGLWarningHandler handler)
{
    auto& h = warningHandler();
    const juce::SpinLock::ScopedLockType sl (h.lock);
    std::swap (h.handler, handler);
    return handler;
}

void ZuJuceEditorBase::showOpenGLWarning()
{
    if (glTexts().warned.exchange (true))
        return;

    // A frame holds the render lock, and the message thread may be waiting
    // for it in updateFromProcessor: the box is shown from the message loop.
    juce::MessageManager::callAsync ([] {
        const juce::String title ("Open GL Warning");
        const juce::String text ("The plugin has detected that your graphics driver does not support OpenGL2.0 and above. "
                                 "If your plugin does not look right, please update your graphics drivers.");
        OpenGLWarningHandler handler;
        {
            auto& h = warningHandler();
            const juce::SpinLock::ScopedLockType sl (h.lock);
            handler = h.handler;
        }
        if (handler)
            handler (title, text);
        else
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, text);

        juce::Logger::writeToLog ("OpenGL incompatibility detected");
    });
}

void ZuJuceEditorBase::runGlCheck()
{
    auto& texts = glTexts();
    if (texts.checked.load())
        return;

    const auto extensions = readGlString (GL_EXTENSIONS);
    const auto version = readGlString (GL_VERSION);
    {
        const juce::SpinLock::ScopedLockType sl (texts.lock);
        texts.version = version;
        texts.vendor = readGlString (GL_VENDOR);
        texts.renderer = readGlString (GL_RENDERER);
    }

    const int major = std::atoi (version.upToFirstOccurrenceOf (" ", false, false).toRawUTF8());
    if (major < 2 && ! extensions.contains ("GL_ARB_texture_non_power_of_two"))
        showOpenGLWarning();

    texts.checked = true;
}

//==============================================================================
void ZuJuceEditorBase::setPluginFile (const juce::File& file)
{
    auto& state = pluginFileState();
    const juce::ScopedLock sl (state.lock);
    state.file = file;
    if (state.info != nullptr)
        state.retired.push_back (std::move (state.info));
    state.published = nullptr;
}

void ZuJuceEditorBase::preparePluginFileInfo()
{
    auto& state = pluginFileState();
    const juce::ScopedLock sl (state.lock);
    if (state.info != nullptr)
        return;

    auto info = std::make_unique<PluginFileInfo>();
    info->file = state.file;
    info->timeStamp = state.file.getLastModificationTime().toString (true, true, true, true);
    info->checksum = std::make_unique<ZuJuceAsyncMD5> (state.file);
    state.info = std::move (info);
    state.published = state.info.get();
}

juce::String ZuJuceEditorBase::getPluginChecksumText()
{
    const auto* info = pluginFileState().published.load();
    return info != nullptr ? info->checksum->getDigest().toHexString() : juce::MD5().toHexString();
}

bool ZuJuceEditorBase::takeFlag (bool& flag) noexcept
{
    const bool wasSet = flag;
    flag = false;
    return wasSet;
}

juce::String ZuJuceEditorBase::describeChannelSet (const juce::AudioProcessor::Bus* bus)
{
    if (bus == nullptr)
        return {};

    const auto layout = ChannelLayout::fromAudioChannelSet (bus->getCurrentLayout());
    return layout.layoutDescription() + " (" + layout.speakerArrangementText() + ")";
}

//==============================================================================
std::vector<ZuJuceEditorBase::GraphMark> ZuJuceEditorBase::computeTimingGraph (juce::Rectangle<int> area, int units, float budgetMs, double smoothedMs, double peakMs)
{
    std::vector<GraphMark> marks;
    if (units <= 0)
        return marks;

    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const int full = h, mid = h * 3 / 4, half = h / 2;
    const auto tick = [&] (int px, int height, juce::uint32 colour) { marks.push_back ({ { px, y + h - height, 1, height }, colour }); };
    constexpr juce::uint32 tickColour = 0xbfffffff;

    float scale = 0.0f;
    if (const int c = w / units; c >= 1)
    {
        scale = (float) c;
        for (int i = 0; i < w / c; ++i)
            tick (x + i * c, i % 10 == 0 ? full : (i % 5 == 0 ? mid : half), tickColour);
    }
    else if (const int f = w * 5 / units; f >= 1)
    {
        scale = (float) f / 5.0f;
        for (int k = 0; k < w * 5 / f; k += 5)
            tick (x + (int) ((float) k * scale), k % 10 == 0 ? full : mid, tickColour);
    }
    else
    {
        const int q = w * 10 / units;
        if (q == 0)
            return marks;
        scale = (float) q / 10.0f;
        for (int k = 0; k < w * 10 / q; k += 10)
            tick (x + (int) ((float) k * scale), full, tickColour);
    }

    if (budgetMs > 0.0f)
        tick (x + (int) (scale * budgetMs), full, 0xff008000);

    marks.push_back ({ { x, y + h - 2, (int) (scale * smoothedMs), 2 }, 0xffffff00 });
    tick (x + (int) (scale * peakMs), 3, 0xffff0000);
    return marks;
}

void ZuJuceEditorBase::drawTimingGraph (juce::Rectangle<int> area, int units, float budgetMs, const ZuJuceProfilerItem& item)
{
    for (const auto& mark : computeTimingGraph (area, units, budgetMs, item.getAverageElapsed(), item.getPeakElapsed()))
        m_glRoot.fillRect (mark.area, mark.colour);
}

//==============================================================================
void ZuJuceEditorBase::fillRect (juce::Rectangle<int> area, juce::Colour colour)
{
    m_glRoot.fillRect (area, colour.getARGB());
}

void ZuJuceEditorBase::drawText (const juce::String& text, juce::Rectangle<int> area, int justification, juce::Colour colour)
{
    if (auto* font = m_glRoot.getFont (ZuOglComponent::fontText10))
        font->drawTextInColour (area, text, colour.getARGB(), justification);
}

void ZuJuceEditorBase::outlineRect (juce::Rectangle<int> area, juce::Colour colour)
{
    m_glRoot.setColour (colour.getARGB());
    m_glRoot.drawRect (area);
}

void ZuJuceEditorBase::addProfilingDisplay()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    const auto* info = pluginFileState().published.load();
    const bool checksumReady = info != nullptr && info->checksum->getNumJobs() == 0;
    const auto checksumText = checksumReady ? getPluginChecksumText().toUpperCase() : juce::String ("...");

    m_infoLines.add ("Transport time: " + processor->getTimecodeText());
    m_infoLines.add ("Block Size: " + juce::String (processor->getBlockSize()));
    m_infoLines.add ("Plug-in path: " + (info != nullptr ? info->file.getFullPathName() : juce::String ("...")));
    m_infoLines.add ("Plug-in time-stamp: " + (info != nullptr ? info->timeStamp : juce::String ("...")));
    m_infoLines.add ("Plug-in checksum: " + checksumText);

    auto& profiler = processor->getProfiler();
    for (int i = 0; i < profiler.getNumItems(); ++i)
        m_infoLines.add (profiler.getItem (i).getDescription());

    const int width = getWidth(), height = getHeight();
    const juce::Rectangle<int> strip (0, height - 20, width, 20);
    fillRect (strip, juce::Colour (0x80000000));

    const juce::Rectangle<int> gui (strip.getX(), strip.getY(), width, 10);
    drawText ("GUI:", gui.withWidth (40), 1, juce::Colours::white);
    drawTimingGraph (gui.withTrimmedLeft (40), 32, 16.666666f, profiler.getItem (ZuJuceProfiler::editorRenderItem));

    const double sampleRate = processor->getSampleRate();
    const int blockSize = processor->getCurrentBlockSize() != 0 ? processor->getCurrentBlockSize() : processor->getBlockSize();
    if (sampleRate != 0.0 && blockSize > 0)
    {
        const float blockMs = (float) ((double) blockSize * 1000.0 / sampleRate);
        const auto proc = gui.translated (0, 10);
        drawText ("PROC:", proc.withWidth (40), 1, juce::Colours::white);
        drawTimingGraph (proc.withTrimmedLeft (40), juce::jmax (1, (int) (blockMs * 1.5f)), blockMs, profiler.getItem (ZuJuceProfiler::processBlockItem));
    }

    m_infoLines.add ("Input config: " + describeChannelSet (processor->getBus (true, 0)));
    m_infoLines.add ("Output config: " + describeChannelSet (processor->getBus (false, 0)));
    addOverlayLines (m_infoLines);
}

void ZuJuceEditorBase::drawInfoPanel()
{
    fillRect ({ 0, 0, 320, m_infoLines.size() * 12 + 20 }, juce::Colour (0x96000000));
    for (int i = 0; i < m_infoLines.size(); ++i)
        drawText (m_infoLines[i], { 10, 10 + 12 * i, 300, 12 }, 0, juce::Colours::white);
}

void ZuJuceEditorBase::renderOverlay()
{
    runGlCheck();

    m_infoLines.clearQuick();
    auto* processor = getProcessor();
    if (processor != nullptr && processor->getProfiler().isEnabled())
        addProfilingDisplay();

    if (isDebugFeaturesEnabled())
        runDebugKeys();

    deleteStaleReferenceTexture();
    if (m_referenceOverlayOn.load())
        drawReferenceImage();
    if (getInspectorMode() != 0)
        drawInspector();
    if (isGridTreePanelOn())
        drawGridTreePanel();
    if (isStreamInfoPanelOn())
        drawStreamInfoPanel();
    addDebugLineRing();

    if (! m_infoLines.isEmpty())
        drawInfoPanel();

    if (getHistogramMode() != 0)
        drawCpuHistogram();

    renderProductOverlay();
}

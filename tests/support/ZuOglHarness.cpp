#include "ZuOglHarness.h"
#include "ZuFastFrames.h"
#include "ZuTestWait.h"

#include <ZuOpenGlCheck.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace juce::gl;

namespace zu::test
{

ZuOglTestEditor::ZuOglTestEditor (ZuJuceProcessorBase& processor)
    : ZuJuceEditorBase (processor)
{
}

ZuOglTestEditor::~ZuOglTestEditor()
{
    // As every product editor: no frame may run while this editor's members go.
    getGlRoot().detachContext();
}

void ZuOglTestEditor::addVisibleChild (ZuOglChildComponent& child, juce::Rectangle<int> bounds)
{
    const juce::ScopedLock lock (getGlRoot().getRenderLock());
    child.setBounds (bounds);
    child.setVisible (true);
    addGlChild (child);
}

void ZuOglTestEditor::setFrameHook (std::function<void()> hook)
{
    const juce::ScopedLock lock (getGlRoot().getRenderLock());
    m_frameHook = std::move (hook);
}

void ZuOglTestEditor::requestCapture (juce::Image target)
{
    const juce::ScopedLock lock (getGlRoot().getRenderLock());
    m_capture.request (target);
}

void ZuOglTestEditor::renderOverlay()
{
    ZuJuceEditorBase::renderOverlay();

    if (m_frameHook)
        m_frameHook();

    m_capture.captureIfRequested();
}

//==============================================================================
bool ZuOglHarness::hasDisplay()
{
    return std::getenv ("DISPLAY") != nullptr && ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

juce::File ZuOglHarness::getScreenshotFolder()
{
    return juce::File (ZU_SCREENSHOT_DIR);
}

ZuOglHarness::ZuOglHarness (int width, int height)
    : ZuOglHarness (width, height, [] (ZuTestProcessor& p) { return std::make_unique<ZuOglTestEditor> (p); })
{
}

ZuOglHarness::ZuOglHarness (int width, int height, const EditorFactory& makeEditor)
    : m_processor (std::make_unique<ZuTestProcessor> (m_clock)),
      m_editor (makeEditor (*m_processor))
{
    m_editor->setOpaque (true);
    m_editor->setSize (width, height);
    m_editor->addToDesktop (0);
    m_editor->setTopLeftPosition (40, 40);
    m_editor->setVisible (true);
}

ZuOglHarness::~ZuOglHarness()
{
    m_editor.reset();
    m_processor.reset();
}

void ZuOglHarness::addChild (ZuOglChildComponent& child, juce::Rectangle<int> bounds)
{
    m_editor->addVisibleChild (child, bounds);
}

bool ZuOglHarness::startRendering()
{
    getRoot().setRenderingEnabled (true);
    if (waitForFrames (1))
        return true;

    // Say why rather than fail later on a black picture.
    const auto problem = zu::host::describeOpenGlProblem();
    ADD_FAILURE() << "no OpenGL frame: " << (problem.empty() ? "a new OpenGL context draws here now, yet the window drew nothing (look above for an error of libGL's)" : problem);
    return false;
}

bool ZuOglHarness::pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return pumpMessagesUntil (condition, timeoutMs);
}

bool ZuOglHarness::waitForFrames (int count, int timeoutMs)
{
    auto& root = getRoot();
    zu::test::askForFastFrames (root);
    const auto target = root.getNumFramesDrawn() + (juce::uint64) count;
    return pumpUntil ([&] { return root.getNumFramesDrawn() >= target; }, timeoutMs);
}

juce::Image ZuOglHarness::capture (const juce::String& name)
{
    juce::Image picture (juce::Image::ARGB, getRoot().getWidth(), getRoot().getHeight(), true);
    m_editor->requestCapture (picture);
    if (! pumpUntil ([this] { return m_editor->isCaptureDone(); }))
        return {};

    saveScreenshot (picture, name);
    return picture;
}

juce::Image ZuOglHarness::settleAndCapture (const juce::String& name)
{
    if (! getRoot().isRenderingEnabled() && ! startRendering())
        return {};
    if (! waitForFrames (2))
        return {};
    m_clock.advanceMilliseconds (150.0);
    if (! waitForFrames (12))
        return {};
    return capture (name);
}

void ZuOglHarness::runOnRenderThread (std::function<void()> function)
{
    getRoot().getContext().executeOnGLThread ([&function] (juce::OpenGLContext&) { function(); }, true);
}

juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
{
    return savePicture (image, ZuOglHarness::getScreenshotFolder(), name);
}

} // namespace zu::test

#include "ZuOglRecordingRig.h"

namespace zu::test
{

ZuOglRecordingRig::ZuOglRecordingRig (int width, int height, bool enableRendering)
    : processor (std::make_unique<ZuTestProcessor> (clock)),
      editor (std::make_unique<ZuOglTestEditor> (*processor))
{
    editor->setSize (width, height);
    gl.setCurrentContext (&root().getContext());
    root().setRenderingEnabled (enableRendering);
}

ZuOglRecordingRig::~ZuOglRecordingRig()
{
    editor.reset();
    processor.reset();
}

void ZuOglRecordingRig::add (ZuOglChildComponent& child, juce::Rectangle<int> bounds)
{
    editor->addVisibleChild (child, bounds);
}

void ZuOglRecordingRig::frames (int count, double stepMs)
{
    for (int i = 0; i < count; ++i)
    {
        clock.advanceMilliseconds (stepMs);
        frame();
        gl.clear();
    }
}

ZuOglFrameThread::ZuOglFrameThread (ZuOglRecordingRig& rig)
    : m_rig (rig),
      m_thread ([this] {
          ZuOglRecorder gl (16);
          gl.setStoring (false);
          gl.setCurrentContext (&m_rig.root().getContext());
          ZuOglFunctions::ScopedBinding binding (gl);
          while (! m_stop)
              m_rig.frame();
      })
{
}

ZuOglFrameThread::~ZuOglFrameThread()
{
    const auto drawn = m_rig.root().getNumFramesDrawn();
    ZuOglHarness::pumpUntil ([&] { return m_rig.root().getNumFramesDrawn() > drawn + 10; });
    m_stop = true;
    m_thread.join();
}

} // namespace zu::test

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

} // namespace zu::test

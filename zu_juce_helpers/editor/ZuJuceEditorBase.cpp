#include "editor/ZuJuceEditorBase.h"

#include "gui/opengl/ZuOglChildComponent.h"

ZuJuceEditorBase::ZuJuceEditorBase (ZuJuceProcessorBase& processor)
    : juce::AudioProcessorEditor (processor),
      m_glRoot (processor.getProfiler().getClock()),
      m_processor (&processor)
{
    m_glRoot.setName ("Base OpenGL Component");
    addAndMakeVisible (m_glRoot);
    m_glRoot.setEditor (this);
}

ZuJuceEditorBase::~ZuJuceEditorBase()
{
    stopTimer();
    m_glRoot.detachContext();

    // Wait for a frame in progress before any member goes.
    const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
}

void ZuJuceEditorBase::detachProcessor()
{
    const juce::ScopedLock sl (m_editorLock);
    m_processor.store (nullptr, std::memory_order_release);
}

void ZuJuceEditorBase::startGuiTimer()
{
    startTimer (guiTimerIntervalMs);
}

void ZuJuceEditorBase::renderBeforeChildren() {}

void ZuJuceEditorBase::renderOverlay() {}

void ZuJuceEditorBase::showOverlay (ZuOglChildComponent& component)
{
    const juce::ScopedLock renderLock (m_glRoot.getRenderLock());

    if (component.getParentComponent() == &m_glRoot)
        m_glRoot.removeChildComponent (&component);

    component.setVisible (true);
    m_glRoot.addChildComponent (component);
    component.setEditor (this);
}

void ZuJuceEditorBase::addGlChild (ZuOglChildComponent& component)
{
    const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
    m_glRoot.addChildComponent (component);
    component.setEditor (this);
}

void ZuJuceEditorBase::listenToControl (ZuJuceControl& control)
{
    control.addListener (this);
}

void ZuJuceEditorBase::updateBoundControl (ZuJuceControl* control)
{
    if (control == nullptr)
        return;

    if (control->getParameterId() == ZJ_NO_PARAM_ID)
        m_boundControls.removeFirstMatchingValue (control);
    else
        m_boundControls.addIfNotAlreadyThere (control);
}

void ZuJuceEditorBase::showParameterChange (int parameterId)
{
    auto* processor = getProcessor();
    if (parameterId == ZJ_NO_PARAM_ID || processor == nullptr || ! processor->isShownInHints (parameterId))
        return;

    auto text = processor->getParameterName (parameterId);

    // Commands without a value to speak of show their bare name.
    const bool bareName = parameterId == processor->getUndoId() || parameterId == processor->getRedoId()
                          || parameterId == processor->getPresetNextId() || parameterId == processor->getPresetPrevId();
    if (! bareName)
        text << ": " << processor->getParameterText (parameterId);

    showStatusText (text, parameterId);
}

void ZuJuceEditorBase::showStatusText (const juce::String&, int) {}

void ZuJuceEditorBase::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.fillAll (juce::Colour (0xff808080));
}

void ZuJuceEditorBase::resized()
{
    // The editor's own area, wherever the editor sits in its parent.
    const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
    m_glRoot.setBounds (getLocalBounds());
    m_glRoot.setViewportRefreshPending();
}

void ZuJuceEditorBase::timerCallback() {}

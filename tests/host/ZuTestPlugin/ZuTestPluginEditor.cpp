#include "ZuTestPluginEditor.h"

ZuTestPluginEditor::ZuTestPluginEditor (ZuJuceProcessorBase& processor)
    : ZuJuceEditorBase (processor)
{
    const juce::ScopedLock editorLock (getEditorLock());
    setupProductResources();
    setupProductControls();
    setSize (editorWidth, editorHeight);
    getGlRoot().setRenderingEnabled (true);
    updateFromProcessor();
    setInitialBounds (getLocalBounds());
}

ZuTestPluginEditor::~ZuTestPluginEditor()
{
    stopTimer();
    getGlRoot().detachContext();
    const juce::ScopedLock editorLock (getEditorLock());
}

void ZuTestPluginEditor::setupProductControls()
{
    for (int state = 0; state < 4; ++state)
        m_btnTitle.setStateColour (0xff203040, state);
    m_btnTitle.setText ("Zu Test Plugin", 0);
    addGlChild (m_btnTitle);
    m_btnTitle.setVisible (true);

    // Off dark red, on bright green: a grab tells the state.
    m_btnAudioThru.setStateColour (0xff602020, 0);
    m_btnAudioThru.setStateColour (0xff20c040, 1);
    m_btnAudioThru.setStateColour (0xff803030, 2);
    m_btnAudioThru.setStateColour (0xff40e060, 3);
    m_btnAudioThru.setText ("Audio Thru", 0);
    m_btnAudioThru.setText ("Audio Thru", 1);
    m_btnAudioThru.attachToParameter (4, this);
    addGlChild (m_btnAudioThru);
    m_btnAudioThru.setVisible (true);
}

void ZuTestPluginEditor::resized()
{
    ZuJuceEditorBase::resized();
    const ZuOglComponentUser::ScopedRenderLock lock (getGlRoot());
    m_btnTitle.setBounds (0, 0, getWidth(), 40);
    m_btnAudioThru.setBounds (20, 60, 120, 40);
}

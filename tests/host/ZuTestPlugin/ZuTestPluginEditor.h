#pragma once

#include "editor/ZuJuceEditorBase.h"

/** The test plug-in's editor, 320 x 160: a toggle bound to Audio Thru
    (parameter 4) and a title, enough for a host to open, draw, grab and
    close a real editor of the framework.

    Threads: as its base (message thread; frames on JUCE's render thread). */
class ZuTestPluginEditor final : public ZuJuceEditorBase
{
public:
    static constexpr int editorWidth = 320, editorHeight = 160;

    explicit ZuTestPluginEditor (ZuJuceProcessorBase& processor);
    ~ZuTestPluginEditor() override;

    void setupProductResources() override {}
    void setupProductControls() override;
    void resized() override;

private:
    ZuJuceButton m_btnTitle { "m_btnTitle" };
    ZuJuceButton m_btnAudioThru { "m_btnAudioThru" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuTestPluginEditor)
};

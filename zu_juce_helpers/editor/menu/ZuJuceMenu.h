#pragma once

#include "gui/controls/ZuJuceControl.h"

class ZuJuceEditorBase;

/**
    The overlay menu every editor carries as a member. The editor opens and
    closes it from the ShowBaseMenu command parameter (setOpen) and lays it
    out again after a resize (resized).

    Threads: message thread only (the editor's timer, resized, the row
    callbacks).
*/
class ZuJuceMenu : public ZuJuceControl::Listener,
                   public juce::Timer
{
public:
    ZuJuceMenu();
    ~ZuJuceMenu() override;

    /** The editor whose GL root shows the rows; set once by the editor's constructor. */
    void setEditor (ZuJuceEditorBase* editor) noexcept { m_editor = editor; }
    ZuJuceEditorBase* getEditor() const noexcept { return m_editor; }

    /** Shows or hides the menu. */
    virtual void setOpen (bool shouldBeOpen);
    bool isOpen() const noexcept { return m_open; }

    /** Lays the open menu out again after the editor changed size. */
    virtual void resized();

    /** Adds a row with a label and a selector bound to the parameter. */
    virtual void addSelectorItem (const juce::String& label, int parameterId, const juce::StringArray& choices);

    void timerCallback() override;

private:
    ZuJuceEditorBase* m_editor = nullptr;
    bool m_open = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceMenu)
};

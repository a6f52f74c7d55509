#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZuJuceControl;
class ZuOglEditor;

/**
    Several controls moved, shown and brought to the front together. The
    group has a position of its own (0, 0 when new); setPosition moves every
    control by the group's offset, keeping their sizes. The controls are not
    owned.

    Threads: the message thread. Moves and visibility changes are made under
    each control's render lock.
*/
class ZuJuceControlGroup
{
public:
    ZuJuceControlGroup() = default;
    virtual ~ZuJuceControlGroup() = default;

    /** Moves every control (a control listed twice once) by the difference
        between the new and the old group position. */
    virtual void setPosition (juce::Point<int> position);

    /** Appends; null is ignored, duplicates are allowed. */
    virtual void addControl (ZuJuceControl* control);

    /** Removes the first entry equal to it; null is ignored. */
    virtual void removeControl (ZuJuceControl* control);

    virtual void setVisible (bool shouldBeVisible);

    /** Brings every control to the front of the editor's root, visible. */
    virtual void showIn (ZuOglEditor* editor);

    juce::Point<int> getPosition() const noexcept { return m_position; }
    const juce::Array<ZuJuceControl*>& getControls() const noexcept { return m_controls; }

private:
    juce::Array<ZuJuceControl*> m_controls;
    juce::Point<int> m_position;

    JUCE_DECLARE_NON_COPYABLE (ZuJuceControlGroup)
};

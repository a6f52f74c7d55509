#pragma once

#include "gui/controls/ZuJuceControlWithHelpers.h"

#include <vector>

/**
    Shows one of several alternative children, by the room there is: on each
    resize the last child whose minimum width and height both fit is shown
    and placed by its alignment flags, the others are hidden.

    Flags: 64 leaves the child where it is; 128 fills the bounds; otherwise
    8 left, 16 centred, 32 right (none of them: x unchanged) and 1 top,
    2 centred, 4 bottom (none: y unchanged), keeping the child's size.

    Threads: the message thread; the layout is made under the render lock.
*/
class ZuJuceLayoutHelper : public ZuJuceControlWithHelpers
{
public:
    enum Flags
    {
        alignTop = 1,
        alignVerticalCentre = 2,
        alignBottom = 4,
        alignLeft = 8,
        alignHorizontalCentre = 16,
        alignRight = 32,
        leaveAlone = 64,
        fill = 128
    };

    explicit ZuJuceLayoutHelper (const juce::String& name);
    ~ZuJuceLayoutHelper() override;

    /** Adds a child (not owned) that needs at least this room. */
    void addAlternative (juce::Component& child, int flags, int minimumWidth, int minimumHeight);

    /** The bounds a child of this size gets in an area, by the flags. */
    static juce::Rectangle<int> placeChild (juce::Rectangle<int> child, int flags, juce::Rectangle<int> area) noexcept;

    /** The child shown now, or null. */
    juce::Component* getShownAlternative() const noexcept { return m_shown; }

    void resized() override;

private:
    struct Alternative
    {
        juce::Component* child;
        int flags, minimumWidth, minimumHeight;
    };

    std::vector<Alternative> m_alternatives;
    juce::Component* m_shown = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceLayoutHelper)
};

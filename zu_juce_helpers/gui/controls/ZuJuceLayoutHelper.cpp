/*
 * Keeps a list of alternative children and, on each resize, shows the last one that fits and
 * places it by its flags. addAlternative appends a child and lays out again at once.
 */
#include "gui/controls/ZuJuceLayoutHelper.h"

ZuJuceLayoutHelper::ZuJuceLayoutHelper (const juce::String& name)
    : ZuJuceControlWithHelpers (name)
{
}

ZuJuceLayoutHelper::~ZuJuceLayoutHelper() = default;

void ZuJuceLayoutHelper::addAlternative (juce::Component& child, int flags, int minimumWidth, int minimumHeight)
{
    // The lock keeps frames from reading the list or the shown child midway through the change.
    const ScopedRenderLock lock (*this);
    m_alternatives.push_back ({ &child, flags, minimumWidth, minimumHeight });
    addChildComponent (child);
    // Lays out at once, so the new child is shown or hidden by the current size.
    resized();
}

juce::Rectangle<int> ZuJuceLayoutHelper::placeChild (juce::Rectangle<int> child, int flags, juce::Rectangle<int> area) noexcept
{
    // leaveAlone is tested before fill, so with both flags set the child stays where it is.
    if ((flags & leaveAlone) != 0)
        return child;
    if ((flags & fill) != 0)
        return area;

    if ((flags & alignLeft) != 0)
        child.setX (area.getX());
    else if ((flags & alignHorizontalCentre) != 0)
        child.setX (area.getX() + (area.getWidth() - child.getWidth()) / 2);
    else if ((flags & alignRight) != 0)
        child.setX (area.getRight() - child.getWidth());

    if ((flags & alignTop) != 0)
        child.setY (area.getY());
    else if ((flags & alignVerticalCentre) != 0)
        child.setY (area.getY() + (area.getHeight() - child.getHeight()) / 2);
    else if ((flags & alignBottom) != 0)
        child.setY (area.getBottom() - child.getHeight());

    return child;
}

void ZuJuceLayoutHelper::resized()
{
    const ScopedRenderLock lock (*this);

    const Alternative* chosen = nullptr;
    // The last fitting alternative wins. With minimums 100x50 then 200x50 at a width of 250, the
    // second is chosen; at 150, the first.
    for (const auto& alternative : m_alternatives)
        if (alternative.minimumWidth <= getWidth() && alternative.minimumHeight <= getHeight())
            chosen = &alternative;

    // Every other child is hidden; with none fitting, all are hidden and the shown child becomes
    // null.
    for (const auto& alternative : m_alternatives)
        if (&alternative != chosen)
            alternative.child->setVisible (false);

    m_shown = chosen != nullptr ? chosen->child : nullptr;
    if (chosen != nullptr)
    {
        chosen->child->setBounds (placeChild (chosen->child->getBounds(), chosen->flags, getLocalBounds()));
        chosen->child->setVisible (true);
    }
}

#include "gui/controls/ZuJuceControlGroup.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "gui/opengl/ZuOglEditor.h"
#include "gui/controls/ZuJuceControl.h"

void ZuJuceControlGroup::setPosition (juce::Point<int> position)
{
    const auto offset = position - m_position;
    m_position = position;

    for (int i = 0; i < m_controls.size(); ++i)
    {
        auto* control = m_controls.getUnchecked (i);

        // A control listed twice moves once.
        if (control == nullptr || m_controls.indexOf (control) != i)
            continue;

        const ZuOglComponentUser::ScopedRenderLock lock (*control);
        control->setTopLeftPosition (control->getPosition() + offset);
    }
}

void ZuJuceControlGroup::addControl (ZuJuceControl* control)
{
    if (control != nullptr)
        m_controls.add (control);
}

void ZuJuceControlGroup::removeControl (ZuJuceControl* control)
{
    if (control != nullptr)
        m_controls.removeFirstMatchingValue (control);
}

void ZuJuceControlGroup::setVisible (bool shouldBeVisible)
{
    for (auto* control : m_controls)
        control->setVisible (shouldBeVisible);
}

void ZuJuceControlGroup::showIn (ZuOglEditor* editor)
{
    if (editor == nullptr)
        return;

    for (auto* control : m_controls)
        editor->showOverlay (*control);
}

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Calls a function on every listener of a list, the last added first, the
    way every control of the toolkit tells its listeners: a callback may
    remove listeners (the loop goes on from the new last one) or delete the
    component (the loop stops at once).

    Threads: the component's (the message thread).

    @returns false when a callback deleted the component
*/
template <typename ListenerType, typename Function>
bool callListenersLastFirst (juce::Component& component, const juce::Array<ListenerType*>& list, Function&& call)
{
    const juce::Component::BailOutChecker checker (&component);

    for (int i = list.size() - 1; i >= 0; --i)
    {
        if (checker.shouldBailOut())
            return false;

        i = juce::jmin (i, list.size() - 1);
        if (i < 0)
            break;

        call (*list.getUnchecked (i));
    }

    return ! checker.shouldBailOut();
}

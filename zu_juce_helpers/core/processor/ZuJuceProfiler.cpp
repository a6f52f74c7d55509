/*
 * Creates the profiler's four standard items in ItemIndex order and switches all items on or off
 * together. Items live in a deque, so the references that addItem and getItem return stay valid
 * when more items are appended. Each item keeps its own statistics, and the profiler only owns the
 * items and their shared enabled flag.
 */
#include "core/processor/ZuJuceProfiler.h"

ZuJuceProfiler::ZuJuceProfiler (const ZuClock& clock)
    : m_clock (clock)
{
    // The call order fixes the indices: each addItem appends, so this is processBlockItem (0), and
    // the next three lines are 1, 2 and 3.
    addItem ("Processor_processBlock (vs sampleRate)");
    addItem ("Processor_timerCallback");
    addItem ("Editor_render").setIntervalTracked (true);
    addItem ("Editor_updateGui");
}

ZuJuceProfiler::~ZuJuceProfiler() = default;

ZuJuceProfilerItem& ZuJuceProfiler::addItem (const juce::String& name)
{
    // emplace_back on a deque returns the new element and leaves earlier elements where they are,
    // so callers may keep the reference.
    return m_items.emplace_back (name, m_clock);
}

void ZuJuceProfiler::setEnabled (bool shouldBeEnabled) noexcept
{
    m_enabled = shouldBeEnabled;

    // Items appended after a setEnabled call start disabled, whatever m_enabled says.
    for (auto& item : m_items)
        item.setEnabled (shouldBeEnabled);
}

ZuJuceProfilerItem& ZuJuceProfiler::getItem (int index) noexcept
{
    jassert (juce::isPositiveAndBelow (index, getNumItems())); // there is no such item
    // The jassert only fires in debug builds. In release builds an out-of-range index is clamped,
    // so -1 gives item 0 and 7 gives the last item.
    return m_items[(size_t) juce::jlimit (0, getNumItems() - 1, index)];
}

const ZuJuceProfilerItem& ZuJuceProfiler::getItem (int index) const noexcept
{
    jassert (juce::isPositiveAndBelow (index, getNumItems())); // there is no such item
    return m_items[(size_t) juce::jlimit (0, getNumItems() - 1, index)];
}

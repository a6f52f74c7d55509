#pragma once

#include "core/processor/ZuJuceProfilerItem.h"

#include <deque>

/**
    The processor's profiler: its four timing items, switched on and off
    together.

    The processor constructs it with the clock it measures with; the items are
    made here, in item order, and live as long as the profiler (references to
    them stay valid).

    Threads: items are started and stopped by the code they measure (see
    ZuJuceProfilerItem for the threads); setEnabled is called from the message
    thread (the flags are atomic); addItem only while no item is measured.
*/
class ZuJuceProfiler
{
public:
    /** The items every processor has, by index. */
    enum ItemIndex
    {
        processBlockItem = 0, // "Processor_processBlock (vs sampleRate)": audio thread, budget = the block's real-time length
        timerCallbackItem = 1, // "Processor_timerCallback": message thread
        editorRenderItem = 2, // "Editor_render": OpenGL thread, start frequency tracked
        editorUpdateGuiItem = 3 // "Editor_updateGui": message thread
    };

    /** Four disabled items measured with the given clock, which must outlive the profiler. */
    explicit ZuJuceProfiler (const ZuClock& clock = ZuClock::getDefault());
    ~ZuJuceProfiler();

    /** Appends a disabled item. Only while no item is being measured. */
    ZuJuceProfilerItem& addItem (const juce::String& name);

    /** Sets the profiler's flag and every item's enabled flag. */
    void setEnabled (bool shouldBeEnabled) noexcept;
    bool isEnabled() const noexcept { return m_enabled; }

    int getNumItems() const noexcept { return (int) m_items.size(); }

    /** The item at index (0 .. getNumItems() - 1). */
    ZuJuceProfilerItem& getItem (int index) noexcept;
    const ZuJuceProfilerItem& getItem (int index) const noexcept;

    const ZuClock& getClock() const noexcept { return m_clock; }

private:
    std::atomic<bool> m_enabled { false };
    const ZuClock& m_clock;
    std::deque<ZuJuceProfilerItem> m_items; // a deque: items never move once made

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceProfiler)
};

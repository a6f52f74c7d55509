#pragma once

#include "core/audio/ZuJuceFilter.h"

/** Lets an audio path change its filter settings without clicks.

    The manager keeps two instances of a filter: the current one runs on the
    audio, the other takes over new settings in update(). With the context's
    crossfade flag clear the two swap at once; with it set the switch waits for
    a block processed with fadeNow, in which both run (the other on a copy of
    the input) and the output fades linearly from the old filter to the new one.
    Managers can be chained: a partner's copy (its other filter's output) is the
    input of this manager's other filter, and the switch swaps both.

    A derived manager owns the two filters (getFilter) and the context.
    Nothing happens while the context is null.

    Threads: no lock. update() and process() must run on one thread or be
    serialised by the caller; process() runs on the audio thread and does not
    allocate for blocks up to the size given to reserve(), which belongs to
    set-up (it allocates).
*/
class ZuJuceFilterManagerBase
{
public:
    ZuJuceFilterManagerBase() = default;
    virtual ~ZuJuceFilterManagerBase() = default;

    //==============================================================================
    /** The settings object handed to every filter call (not owned; may be null). */
    void setContext (ZuJuceFilterContext* context) noexcept { m_context = context; }
    ZuJuceFilterContext* getContext() const noexcept { return m_context; }

    /** Runs the other filter on every block, not only around a switch. */
    void setRunBoth (bool shouldRunBoth) noexcept { m_runBoth = shouldRunBoth; }
    bool getRunBoth() const noexcept { return m_runBoth; }

    /** Sizes the input copy for the largest block, so that process() never allocates.
        Call before processing starts (prepareToPlay). */
    void reserve (int maxNumChannels, int maxBlockSize);

    /** 0 or 1: the filter whose output is used. */
    int getCurrentFilterIndex() const noexcept { return m_current; }
    bool isSwitchPending() const noexcept { return m_switchPending; }
    bool isInitialised() const noexcept { return m_initialised; }

    //==============================================================================
    /** Makes filter 0 current and prepares both filters. */
    virtual void prepare (double sampleRate);

    /** Resets both filters. */
    virtual void reset();

    /** Runs the current filter on the buffer; around a switch (or with run both) also
        the other one on a copy of the input, and with fadeNow fades to it and swaps.
        @param partner  the manager before this one in a chain, whose copy is the other
                        filter's input and which swaps together with this one; or null */
    virtual void process (juce::AudioBuffer<float>& buffer, bool runBothNow, bool fadeNow, ZuJuceFilterManagerBase* partner);

    /** The first call makes the current filter take the settings; later calls hand them
        to the other filter. @returns false while the settings cannot be taken yet
        (no context, a switch still waiting for its fade, a filter not ready) */
    virtual bool update();

    /** One of the two filters the derived manager owns (index 0 or 1). */
    virtual ZuJuceFilter& getFilter (int index) = 0;

private:
    void copyInput (const juce::AudioBuffer<float>& buffer, const ZuJuceFilterManagerBase* partner);
    void fadeToCopy (juce::AudioBuffer<float>& buffer) const;
    void swapFilters() noexcept;

    bool m_runBoth = false;
    int m_current = 0;
    ZuJuceFilterContext* m_context = nullptr;
    bool m_switchPending = false;
    juce::AudioBuffer<float> m_copy;
    bool m_initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceFilterManagerBase)
};

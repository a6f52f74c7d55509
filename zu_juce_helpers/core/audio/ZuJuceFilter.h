#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The settings object a ZuJuceFilterManagerBase hands to its filters.

    The manager reads only the two fields here; a derived manager adds the
    filter settings its filters take over in ZuJuceFilter::update().

    Threads: written by the manager's owner and read by the filters, under the
    manager's rule: update() and process() on one thread or serialised.
*/
struct ZuJuceFilterContext
{
    virtual ~ZuJuceFilterContext() = default;

    /** Fade from the old filter to the new one across a block, instead of switching at once. */
    bool crossfade = false;

    /** The first sample of the fade within the block; earlier samples keep the old output. */
    int fadeStartSample = 0;
};

//==============================================================================
/** One of the two filter instances a ZuJuceFilterManagerBase switches between.

    The manager calls every function with its context.

    Threads: process() runs on the audio thread, update() on whichever thread
    the manager's owner updates settings from (the same one, or serialised
    with it); prepare() and reset() where the owner prepares, while no block
    runs.
*/
class ZuJuceFilter
{
public:
    virtual ~ZuJuceFilter() = default;

    virtual void prepare (ZuJuceFilterContext* context, double sampleRate);

    virtual void reset (ZuJuceFilterContext* context);

    /** Filters the buffer in place.
        @param isCurrent true for the filter whose output is used, false for the one
                         running on the copy (before or during a switch) */
    virtual void process (ZuJuceFilterContext* context, juce::AudioBuffer<float>& buffer, bool isCurrent) = 0;

    /** Takes over new settings from the context.
        @returns true when the filter is ready to run with them */
    virtual bool update (ZuJuceFilterContext* context);
};

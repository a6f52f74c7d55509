#pragma once

#include "core/processor/ZuJuceChannelUser.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** A small reference-counted object that the processor feeds with every audio
    block and that a meter reads for display.

    It keeps the audio path free of display work: the audio thread only hands
    blocks to process(), while every conversion to dB, every timing and every
    ballistic happens on the reader's side in readLevelDb().

    Ownership: the processor keeps one reference per observer and each meter
    that shows it keeps another; the last release deletes it.

    Threads: process() on the audio thread only; readLevelDb() and
    getPeakLevelDb() on the reader's thread (the meter's paint); reset() on any
    thread; the name on the message thread.

    @see ZuJuceObserverLevelMeter
*/
class ZuJuceObserver : public juce::ReferenceCountedObject,
                       public ZuJuceChannelUser
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ZuJuceObserver>;

    ~ZuJuceObserver() override;

    //==============================================================================
    /** Forgets everything measured so far. */
    virtual void reset() = 0;

    /** Audio-thread feed, once per block with the whole multichannel buffer.
        Never allocates, locks or calls into the system. */
    virtual void process (const juce::AudioBuffer<float>& buffer) = 0;

    /** The level to show now, in dB, with the observer's fall applied. Marks
        what it read as consumed, so call it once per displayed frame. */
    virtual float readLevelDb() = 0;

    /** The level that the last read measured, in dB, without fall and without
        side effects. */
    virtual float getPeakLevelDb() const = 0;

    /** Same as readLevelDb(); the name the product meters use. */
    float readLevel() { return readLevelDb(); }

    /** Same as getPeakLevelDb(); the name the product meters use. */
    float getLastLevelDb() const { return getPeakLevelDb(); }

    //==============================================================================
    const juce::String& getName() const noexcept { return m_name; }
    void setName (const juce::String& newName) { m_name = newName; }

protected:
    ZuJuceObserver() = default;

private:
    juce::String m_name;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceObserver)
};

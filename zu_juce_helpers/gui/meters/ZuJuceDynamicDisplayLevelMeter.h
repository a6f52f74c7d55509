#pragma once

#include "gui/controls/ZuJuceControl.h"
#include "gui/meters/ZuJuceDynamicDisplay.h"
#include "gui/meters/ZuJuceMeterRoutines.h"

#include <atomic>

/**
    The segmented bar meter of the OpenGL toolkit: the level of one observer
    as a column (or row) of segments between a minimum and a maximum in dB,
    with two peak holds that hold and then fall, colour zones by level, a
    dimmed look for unlit segments and a blink when a hold is out of range.

    Two styles:
    - normal: the bar grows from the minimum upwards (or rightwards); a
      segment is lit while its middle lies below the level; a hold shows as
      its segment at alpha 255, in the zone colour of the hold (hold A: its
      own colour when one is set); a hold above the maximum sits in the top
      segment and, with blinkWhenOver, is white for the first 250 ms of
      every half second;
    - reversed (gain reduction): the bar grows from the maximum downwards in
      the first zone's colour; a segment is lit while its middle lies above
      the level; hold A below the minimum sits in the bottom segment and
      blinks white in the opposite phase.

    Geometry: updateScale gives the pixels per dB and the pixel offset of the
    maximum; a segment [lo, hi] is trunc ((hi - lo) x pixels per dB) pixels
    long less the gap (1 pixel when that leaves nothing; nothing when it
    would be negative), the gap below (vertical) or right of (horizontal)
    each segment. Segments end on multiples of the step. A step that is not
    a finite number above 0, or a range whose maximum is not above its
    minimum, draws no segment.

    Typical use (the first plug-in's twelve meters):
    @code
    meter.setObserver (observer);              // observer->setFallRateDbPerSecond (noFall)
    meter.setOrientation (ZuJuceDynamicDisplayLevelMeter::vertical);
    meter.setMaxDb (0.0f);
    meter.setMinDb (-40.0f);
    meter.setStepDb (20.0f);
    meter.setSegmentGap (1);
    meter.setShowHoldA (false);
    meter.setZoneColour (0, 0xFF019A01);
    meter.setHoldBallistics (ZuJuceDynamicDisplayLevelMeter::holdA, 40.0f / 3.0f, 2.0f);
    @endcode

    Each frame (paintGL on the render thread, or the software paint) reads
    the observer once: that one level feeds both holds and lights the
    segments. Holds and the blink count the toolkit's clock (the root's,
    ZuOglComponent::getClock; the default clock without a root).

    Threads: paintGL on the render thread inside a frame; paint (software)
    wherever JUCE paints the component (never under the GL root, whose
    component painting is off), and tests call it into an image; the setters
    and resetPeakHolds on any thread (the message thread in practice).
    Settings are relaxed atomics; the holds and the colour zones sit under a
    spin lock of the meter's own that a frame holds only to feed, decay and
    copy them (no allocation, no system call). Two frames of one meter never
    run at once (the render thread draws one frame at a time).

    @see ZuJuceDynamicDisplay, ZuJuceObserverLevelMeter, ZuJucePeakResetButton
*/
class ZuJuceDynamicDisplayLevelMeter : public ZuJuceControl,
                                       public ZuJuceDynamicDisplay
{
public:
    enum Orientation
    {
        horizontal = 0, ///< the bar grows rightwards
        vertical = 1 ///< the bar grows upwards
    };

    enum HoldIndex
    {
        holdA = 0,
        holdB = 1
    };

    /** The hold margin of the markers, in dB (0 with setHoldMarginOff). */
    static constexpr float holdMarginDb = 10.0f;

    /** At most this many segments are drawn in one frame. */
    static constexpr int maxSegmentsPerFrame = 8192;

    /** Hold A's colour value that means "the zone colour of the hold". */
    static constexpr juce::uint32 noHoldColour = 0x00000000;

    explicit ZuJuceDynamicDisplayLevelMeter (const juce::String& name = "ZuJuceDynamicDisplayLevelMeter");
    ~ZuJuceDynamicDisplayLevelMeter() override;

    //==============================================================================
    // The meter's own operations, in the order of its slots.

    /** Both holds: time := now, falling, value := -1000 dB (+1000 for a hold of minima). */
    virtual void resetPeakHolds();

    virtual float getMinDb() const;
    virtual float getMaxDb() const;

    /** The setters only store; the next paint uses the value. */
    virtual void setMaxDb (float maxDb);
    virtual void setMinDb (float minDb);
    virtual void setStepDb (float stepDb);

    /** horizontal (0), vertical (1); other values draw nothing. */
    virtual void setOrientation (int orientation);

    /** Pixels between segments. */
    virtual void setSegmentGap (int gapPixels);

    /** Second entries for the maximum and the minimum (the same values). */
    virtual float getRangeTopDb() const;
    virtual float getRangeBottomDb() const;

    virtual float getStepDb() const;
    virtual int getOrientation() const;
    virtual int getSegmentGap() const;

    /** Reads the observer once and offers the level to both holds. Nothing
        without an observer. (Frames read once and feed the holds
        themselves: do not call this beside running frames.) */
    virtual void updatePeakHolds();

    /** Pixels per dB and the pixel offset from the size and the range. */
    virtual void updateScale();

    //==============================================================================
    /** Pixels per dB and the pixel offset of the last updateScale. */
    float getPixelsPerDb() const noexcept { return m_pixelsPerDb.load (std::memory_order_relaxed); }
    int getPixelOffset() const noexcept { return m_pixelOffset.load (std::memory_order_relaxed); }

    //==============================================================================
    // Look and behaviour (constructed values in brackets).

    /** Hold A's marker shown [true]; hold B's [false]. */
    void setShowHoldA (bool shouldShow) noexcept { m_showHoldA.store (shouldShow, std::memory_order_relaxed); }
    void setShowHoldB (bool shouldShow) noexcept { m_showHoldB.store (shouldShow, std::memory_order_relaxed); }
    bool showsHoldA() const noexcept { return m_showHoldA.load (std::memory_order_relaxed); }
    bool showsHoldB() const noexcept { return m_showHoldB.load (std::memory_order_relaxed); }

    /** The markers' margin 0 dB instead of 10 dB [false]. */
    void setHoldMarginOff (bool marginOff) noexcept { m_holdMarginOff.store (marginOff, std::memory_order_relaxed); }
    bool isHoldMarginOff() const noexcept { return m_holdMarginOff.load (std::memory_order_relaxed); }

    /** A hold out of range blinks white [true]. */
    void setBlinkWhenOver (bool shouldBlink) noexcept { m_blinkWhenOver.store (shouldBlink, std::memory_order_relaxed); }
    bool blinksWhenOver() const noexcept { return m_blinkWhenOver.load (std::memory_order_relaxed); }

    /** The reversed (gain reduction) style [false]. */
    void setReversed (bool shouldReverse) noexcept { m_reversed.store (shouldReverse, std::memory_order_relaxed); }
    bool isReversed() const noexcept { return m_reversed.load (std::memory_order_relaxed); }

    /** A click resets both holds [false]. */
    void setResetHoldsOnClick (bool shouldReset) noexcept { m_resetHoldsOnClick.store (shouldReset, std::memory_order_relaxed); }
    bool resetsHoldsOnClick() const noexcept { return m_resetHoldsOnClick.load (std::memory_order_relaxed); }

    /** Alphas of lit [160], unlit [50] and partial [0: off] segments; a
        partial alpha dims the topmost lit segment in the normal style. */
    void setLitAlpha (juce::uint8 alpha) noexcept { m_litAlpha.store (alpha, std::memory_order_relaxed); }
    void setUnlitAlpha (juce::uint8 alpha) noexcept { m_unlitAlpha.store (alpha, std::memory_order_relaxed); }
    void setPartialAlpha (juce::uint8 alpha) noexcept { m_partialAlpha.store (alpha, std::memory_order_relaxed); }
    juce::uint8 getLitAlpha() const noexcept { return m_litAlpha.load (std::memory_order_relaxed); }
    juce::uint8 getUnlitAlpha() const noexcept { return m_unlitAlpha.load (std::memory_order_relaxed); }
    juce::uint8 getPartialAlpha() const noexcept { return m_partialAlpha.load (std::memory_order_relaxed); }

    /** Hold A's colour; noHoldColour (any colour of alpha 0) takes the zone colour [noHoldColour]. */
    void setHoldAColour (juce::uint32 colour) noexcept { m_holdAColour.store (colour, std::memory_order_relaxed); }
    juce::uint32 getHoldAColour() const noexcept { return m_holdAColour.load (std::memory_order_relaxed); }

    /** Kept for owners; no paint reads them [opaque red, 0.1]. */
    void setSpareColour2 (juce::uint32 colour) noexcept { m_spareColour2.store (colour, std::memory_order_relaxed); }
    juce::uint32 getSpareColour2() const noexcept { return m_spareColour2.load (std::memory_order_relaxed); }
    void setSpareValue (float value) noexcept { m_spareValue.store (value, std::memory_order_relaxed); }
    float getSpareValue() const noexcept { return m_spareValue.load (std::memory_order_relaxed); }

    //==============================================================================
    // Colour zones [every threshold 150 dB, every colour 0xFF727272]. The
    // first zone's colour is also the bar colour of the reversed style.

    void setZones (const MeterColourZones& zones);
    MeterColourZones getZones() const;

    /** One zone (0 .. MeterColourZones::numZones - 1); others are ignored. */
    void setZoneColour (int zone, juce::uint32 colour);
    void setZoneThreshold (int zone, float thresholdDb);

    //==============================================================================
    // Holds [both: -1000 dB, falling, 13.333 dB/s, direction 1, 2 s].

    /** A copy of hold A or B as it is now (not decayed to now). */
    MeterHold getHold (int index) const;

    /** Hold A's value as the last frame left it, in dB. */
    float getHeldLevelDb() const;

    /** Fall rate (dB per second) and hold time (seconds, -1 for ever) of one hold. */
    void setHoldBallistics (int index, float rateDbPerSecond, float holdSeconds);

    /** 1 holds maxima, -1 minima; a change restarts the hold from its far end. */
    void setHoldDirection (int index, float direction);

    //==============================================================================
    void paintGL (juce::uint32 elapsedMs) override;
    juce::String getTypeName() const override { return "ZuJuceDynamicDisplayLevelMeter"; }

    /** The same segments through juce::Graphics; nothing without an observer. */
    void paint (juce::Graphics& g) override;

    /** The control's press handling, then resetPeakHolds when resetsHoldsOnClick. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** The rectangle of the segment [lo, hi] dB with the current scale
        (empty for other orientations or when nothing is left after the gap). */
    juce::Rectangle<int> getSegmentBounds (float lo, float hi) const;

protected:
    /** What one frame draws from: the level and the holds now. */
    struct FrameInput
    {
        float level; // clamped to getMinDb () .. getMaxDb ()
        float holdA, holdB; // current hold values
        juce::int64 nowMs;
        MeterColourZones zones;
    };

    /** The root's clock, the default clock without a root. */
    const ZuClock& getMeterClock() const noexcept;

    /** Runs updateScale, reads the observer once, feeds and decays the holds,
        copies the zones; false (nothing read) without an observer. */
    bool prepareFrame (FrameInput& input);

    /** For a derived layout: what getPixelsPerDb and getPixelOffset answer. */
    void storeScale (float pixelsPerDb, int pixelOffset) noexcept;

private:
    /** Calls draw (area, argb) for every segment of the frame, in drawing order. */
    template <typename Draw>
    void forEachSegment (const FrameInput& input, Draw&& draw) const;

    static MeterHold makeHold() noexcept;
    static void restartHold (MeterHold& hold, juce::int64 nowMs) noexcept;

    std::atomic<bool> m_showHoldA { true };
    std::atomic<bool> m_showHoldB { false };
    std::atomic<bool> m_holdMarginOff { false };
    std::atomic<bool> m_blinkWhenOver { true };
    std::atomic<juce::uint32> m_holdAColour { noHoldColour };
    std::atomic<juce::uint32> m_spareColour2 { 0xFFFF0000 };
    std::atomic<float> m_spareValue { 0.1f };
    std::atomic<juce::uint8> m_litAlpha { 160 };
    std::atomic<juce::uint8> m_partialAlpha { 0 };
    std::atomic<juce::uint8> m_unlitAlpha { 50 };
    std::atomic<float> m_pixelsPerDb { 0.0f };
    std::atomic<int> m_pixelOffset { 0 };
    std::atomic<bool> m_reversed { false };
    std::atomic<float> m_maxDb { 0.0f };
    std::atomic<float> m_minDb { -60.0f };
    std::atomic<float> m_stepDb { 1.0f };
    std::atomic<int> m_orientation { vertical };
    std::atomic<int> m_segmentGap { 1 };
    std::atomic<bool> m_resetHoldsOnClick { false };

    // Under m_lock: the holds and the zones.
    mutable juce::SpinLock m_lock;
    MeterColourZones m_zones;
    MeterHold m_holds[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceDynamicDisplayLevelMeter)
};

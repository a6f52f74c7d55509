#pragma once

#include "gui/meters/ZuJuceDynamicDisplayLevelMeter.h"

#include <array>
#include <atomic>

class ZuJuceOglFont;

/**
    A segmented level meter for editors that resize: every segment has the
    same whole number of pixels and one dB is a whole number of pixels, so
    the range reaches below its nominal minimum until whole segments fill
    the length (one partial segment takes what is left). dB labels with a
    bitmap font and tick marks go beside it.

    Layout (updateScale) runs lazily, from a frame or getMinDb, and only
    after a size, range, step, orientation or gap change: with
    n = (max - min) / step segments, a 1-pixel gap unless the segments get
    too small (vertical: length / n <= 2, horizontal: < 2) or setNoGaps;
    segment = trunc ((length - gaps) / n); pixels per dB = trunc (segment /
    step); whole segments are added below the minimum while they fit, then
    one partial segment of what remains. E.g. 0 to -20 dB in 0.5 dB steps,
    230 pixels high: 46 segments of 4 pixels from -23 dB, 229 pixels used.
    A step that is not above 0 or a range of less than one step has no
    layout and draws nothing.

    getMinDb answers the displayed minimum (the extended range's bottom);
    getPixelsPerDb and getPixelOffset (the used length) follow the layout.

    Segments are lit below the level (the level's segment in the level's
    colour), unlit above; the holds as in the base meter. The reversed style
    (setReversed) lights the level's segment and everything above it, with
    the partial segment at the bottom as in the normal style. The bottom
    warning turns the lowest dB of segments orange in a blink phase that all
    meters share (500 ms).

    Typical use (Brixel64's four meters):
    @code
    meter.setOrientation (ZuJuceDynamicDisplayLevelMeter::vertical);
    meter.setMaxDb (0.0f);
    meter.setMinDb (-20.0f);
    meter.setStepDb (0.5f);
    meter.setZoneThreshold (0, -21.0f); meter.setZoneColour (0, 0xFFC0C0C0); ...
    auto labels = meter.getLabelStyle();
    labels.shown = true;
    labels.distance = 30;
    meter.setLabelStyle (labels);
    meter.setLabelMarks ({ 0, -3, -6, -9, -12, -15, -18, -21, -24 });
    @endcode

    Threads: paintGL (segments, labels, ticks and the layout) on the render
    thread inside a frame; the software paint on the message thread; the
    setters and getters on any thread. Settings are atomics or sit under a
    spin lock of the meter's own that a frame holds only to copy them (no
    allocation: the mark lists have a fixed capacity); a setter stores
    before it marks the layout outdated and the layout clears the mark
    before it reads, so no change is lost to a layout running beside it. A
    frame allocates only its label texts.

    @see ZuJuceDynamicDisplayLevelMeter, ZuJuceObserverRmsMeter
*/
class ZuJuceScalableDynamicDisplayLevelMeter : public ZuJuceDynamicDisplayLevelMeter
{
public:
    /** At most this many label marks and tick marks (more are ignored). */
    static constexpr int maxMarks = 32;

    /** The bottom warning's colour, drawn at alpha 255 in its blink phase. */
    static constexpr juce::uint32 bottomWarningColour = 0xFFFFA500;

    struct Offset
    {
        int dx = 0, dy = 0;
    };

    /** Where and how the dB labels are drawn [constructed values]. */
    struct LabelStyle
    {
        juce::uint32 colour = 0xFFFFFFFF;
        bool shown = false;
        int distance = 8; ///< meter to label; the ticks sit at distance - 7
        bool onLeft = true; ///< vertical meters; false: on the right
        bool above = false; ///< horizontal meters; false: below
        bool plusSign = true; ///< "+" before values above 0
        bool keepMinus = true; ///< false strips "-" from values below 0
        int markOffset = 0; ///< dB added to every mark where it is placed (not to its text)
        Offset offset; ///< moves every label
    };

    /** Tick marks [constructed values]. */
    struct TickStyle
    {
        enum Side
        {
            innerLeft,
            innerRight,
            innerTop,
            innerBottom,
            outerLeft,
            outerRight,
            outerTop,
            outerBottom,
            numSides
        };

        juce::uint32 colour = 0xFFFFFFFF;
        std::array<bool, numSides> sides {};
        int outerDistance = 0;
        Offset leftTopOffset, rightBottomOffset;
    };

    explicit ZuJuceScalableDynamicDisplayLevelMeter (const juce::String& name);
    ~ZuJuceScalableDynamicDisplayLevelMeter() override;

    //==============================================================================
    // The base meter's operations: the setters store, then mark the layout outdated.
    float getMinDb() const override;
    void setMaxDb (float maxDb) override;
    void setMinDb (float minDb) override;
    void setStepDb (float stepDb) override;
    void setOrientation (int orientation) override;
    void setSegmentGap (int gapPixels) override;
    /** The layout, when outdated and the meter has a size (see the class note). */
    void updateScale() override;

    //==============================================================================
    // Own operations, in the order of their slots.
    virtual void setTickLength (int pixels);
    virtual void markGeometryDirty() noexcept;

    /** Fills the segment [bottomDb, topDb] ending at position (pixels from the
        far end of the length) and moves the position on by its size and the gap. */
    virtual void drawSegmentGL (float topDb, float bottomDb, juce::uint32 colour, int& position);
    virtual void drawLabelsGL();
    virtual void drawTicksGL();
    virtual void drawSegment (juce::Graphics& g, float topDb, float bottomDb, juce::uint32 colour, int& position);
    virtual void drawLabels (juce::Graphics& g);
    virtual void drawTicks (juce::Graphics& g);

    //==============================================================================
    // Layout results (the nominal values before the first layout).
    /** The lowest whole segment's bottom after the downward extension. */
    float getRangeBottomWholeDb() const;
    /** dB below that shown as one partial segment. */
    float getPartialRangeDb() const;
    bool isGeometryOutdated() const noexcept { return m_geometryOutdated.load (std::memory_order_acquire); }

    //==============================================================================
    // Look [constructed values].
    void setLabelStyle (const LabelStyle& style);
    LabelStyle getLabelStyle() const;
    void setTickStyle (const TickStyle& style);
    TickStyle getTickStyle() const;
    int getTickLength() const noexcept { return m_tickLength.load (std::memory_order_relaxed); }

    /** [3, 0, -3, ..., -18, -27, -36, -45, -54]; resets the per-label offsets to 0. */
    void setLabelMarks (const juce::Array<int>& marksDb);
    juce::Array<int> getLabelMarks() const;
    /** Moves one label (index into the label marks); others are ignored. */
    void setLabelOffset (int index, Offset offset);

    /** [the label marks' defaults]; resets the per-tick offsets to 0. */
    void setTickMarks (const juce::Array<int>& marksDb);
    juce::Array<int> getTickMarks() const;
    void setTickOffset (int index, Offset offset);

    /** Segments without gaps at any size [false]. */
    void setNoGaps (bool noGaps);
    /** The bottom segments blink orange while both are set [false, false]. */
    void setBottomWarningEnabled (bool enabled) noexcept { m_bottomWarningEnabled.store (enabled, std::memory_order_relaxed); }
    void setBottomWarningOn (bool on) noexcept { m_bottomWarningOn.store (on, std::memory_order_relaxed); }
    /** The labels' font, not owned; null [the root's first font, FontText10, asked for every frame]. */
    void setLabelFont (ZuJuceOglFont* font) noexcept { m_labelFont.store (font, std::memory_order_release); }

    /** The blink phase all meters share for the bottom warning. */
    static bool getBottomWarningPhase() noexcept;

    //==============================================================================
    void paintGL (juce::uint32 elapsedMs) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    juce::String getTypeName() const override { return "ZuJuceScalableDynamicDisplayLevelMeter"; }

private:
    struct Geometry
    {
        bool laidOut = false; // a layout has completed
        bool drawable = false; // with a step and range that make segments
        float rangeBottom = 0.0f, partialRange = 0.0f, pixelsPerDb = 0.0f;
        int usedLength = 0, gap = 0;
    };

    struct Marks
    {
        std::array<int, maxMarks> values {};
        std::array<Offset, maxMarks> offsets {};
        int count = 0;

        void assign (const juce::Array<int>& marks) noexcept;
        bool contains (int value) const noexcept;
    };

    /** Everything one frame reads of the settings, copied under the lock. */
    struct Look
    {
        LabelStyle labels;
        TickStyle ticks;
        Marks labelMarks, tickMarks;
    };

    Geometry getGeometry() const;

    /** The segment's rectangle at the position (empty when it has no pixels),
        and the position moved on past it and the gap. */
    juce::Rectangle<int> takeSegmentArea (float topDb, float bottomDb, int& position) const;
    Look getLook() const;

    /** Calls draw (top, bottom, argb) for every segment of the frame, bottom first. */
    template <typename Draw>
    void forEachScaledSegment (const FrameInput& input, const Geometry& geometry, bool normalModeFrame, Draw&& draw) const;

    /** The label texts and places (the GL and software forms differ in font and sign rules). */
    template <typename Measure, typename Draw>
    void forEachLabel (const Look& look, int lineHeight, int height, bool alwaysSigns, Measure&& textWidth, Draw&& draw) const;

    static void flipBottomWarningPhase (juce::int64 nowMs) noexcept;
    static bool hasInnerTicks (const TickStyle& style) noexcept;

    std::atomic<bool> m_geometryOutdated { true };
    std::atomic<bool> m_noGaps { false };
    std::atomic<bool> m_bottomWarningEnabled { false };
    std::atomic<bool> m_bottomWarningOn { false };
    std::atomic<int> m_tickLength { 3 };
    std::atomic<ZuJuceOglFont*> m_labelFont { nullptr };

    // Under m_settingsLock: the layout's results and the look. A layout holds
    // it throughout, so that two (a frame's and getMinDb's) never interleave.
    mutable juce::SpinLock m_settingsLock;
    Geometry m_geometry;
    Look m_look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceScalableDynamicDisplayLevelMeter)
};

/*
 * Lays out and draws a segmented level meter in which every segment and every dB span a whole
 * number of pixels, so the shown range reaches below the set minimum. The setters pass values to
 * the base meter and then mark the layout outdated. updateScale runs lazily under the settings
 * spin lock, publishes a Geometry and hands its scale to the base through storeScale. paintGL
 * (OpenGL) and paint (software Graphics) each prepare a frame, then walk the segments bottom first
 * through forEachScaledSegment, then draw labels and ticks from a Look copied under the lock. The
 * bottom-warning blink lives in file-scope atomics shared by every meter.
 */
#include "gui/meters/ZuJuceScalableDynamicDisplayLevelMeter.h"

#include "gui/fonts/ZuJuceOglFont.h"
#include "gui/opengl/ZuOglComponent.h"

#include <cmath>

using namespace juce::gl;

namespace
{
using Base = ZuJuceDynamicDisplayLevelMeter;

// Replaces the top (alpha) byte of an ARGB value, e.g. 0xFF80C040 with alpha 0x40 gives
// 0x4080C040.
juce::uint32 withAlpha (juce::uint32 colour, juce::uint8 alpha) noexcept
{
    return ((juce::uint32) alpha << 24) | (colour & 0x00FFFFFFu);
}

/** The overload blink: white for the first 250 ms of every half second. */
bool inWhitePhase (juce::int64 nowMs) noexcept
{
    // E.g. nowMs 1260 gives 260, so that frame is not white; 1740 gives 240, so it is.
    return nowMs % 500 < 250;
}

// The defaults for both the label and the tick list; their 12 values fit under maxMarks.
const juce::Array<int> defaultMarks { 3, 0, -3, -6, -9, -12, -15, -18, -27, -36, -45, -54 };

// The bottom warning's blink, one phase for all meters.
std::atomic<juce::int64> bottomWarningFlipMs { -1 };
// The phase is 0 or 1, toggled by fetch_xor; a flip time of -1 means no frame has counted yet.
std::atomic<int> bottomWarningPhase { 0 };
} // namespace

//==============================================================================
void ZuJuceScalableDynamicDisplayLevelMeter::Marks::assign (const juce::Array<int>& marks) noexcept
{
    // Marks past maxMarks are dropped. Slots past count keep old data, but every reader stops at
    // count.
    count = juce::jmin (marks.size(), maxMarks);
    for (int i = 0; i < count; ++i)
    {
        values[(size_t) i] = marks[i];
        // A new list resets its per-mark offsets, so offsets set for an earlier list do not carry
        // over by index.
        offsets[(size_t) i] = {};
    }
}

// A linear search over the first count values; duplicates do no harm.
bool ZuJuceScalableDynamicDisplayLevelMeter::Marks::contains (int value) const noexcept
{
    for (int i = 0; i < count; ++i)
        if (values[(size_t) i] == value)
            return true;
    return false;
}

//==============================================================================
ZuJuceScalableDynamicDisplayLevelMeter::ZuJuceScalableDynamicDisplayLevelMeter (const juce::String& name)
    : juce::Component (name), ZuJuceDynamicDisplayLevelMeter (name)
{
    m_look.labelMarks.assign (defaultMarks);
    m_look.tickMarks.assign (defaultMarks);
}

ZuJuceScalableDynamicDisplayLevelMeter::~ZuJuceScalableDynamicDisplayLevelMeter() = default;

//==============================================================================
float ZuJuceScalableDynamicDisplayLevelMeter::getMinDb() const
{
    // getMinDb is const but may need the layout, so it casts const away to run updateScale, which
    // does nothing unless the mark is set and the meter has a size.
    if (isGeometryOutdated())
        const_cast<ZuJuceScalableDynamicDisplayLevelMeter*> (this)->updateScale();

    const auto geometry = getGeometry();
    // The displayed minimum is the extended bottom less the partial range, e.g. -23 - 0 = -23 dB.
    // Without a drawable layout it falls back to the nominal minimum.
    return geometry.drawable ? geometry.rangeBottom - geometry.partialRange : Base::getMinDb();
}

// Store first, then mark: a layout clears the mark before it reads, so it
// either sees the new value or leaves the mark for the next frame.
void ZuJuceScalableDynamicDisplayLevelMeter::setMaxDb (float maxDb)
{
    Base::setMaxDb (maxDb);
    markGeometryDirty();
}

void ZuJuceScalableDynamicDisplayLevelMeter::setMinDb (float minDb)
{
    Base::setMinDb (minDb);
    markGeometryDirty();
}

void ZuJuceScalableDynamicDisplayLevelMeter::setStepDb (float stepDb)
{
    Base::setStepDb (stepDb);
    markGeometryDirty();
}

void ZuJuceScalableDynamicDisplayLevelMeter::setOrientation (int orientation)
{
    Base::setOrientation (orientation);
    markGeometryDirty();
}

void ZuJuceScalableDynamicDisplayLevelMeter::setSegmentGap (int gapPixels)
{
    Base::setSegmentGap (gapPixels);
    markGeometryDirty();
}

void ZuJuceScalableDynamicDisplayLevelMeter::setNoGaps (bool noGaps)
{
    // The gap is chosen only in updateScale, so this flag also needs a new layout.
    m_noGaps.store (noGaps, std::memory_order_relaxed);
    markGeometryDirty();
}

void ZuJuceScalableDynamicDisplayLevelMeter::markGeometryDirty() noexcept
{
    // The release store pairs with the acquire load in isGeometryOutdated.
    m_geometryOutdated.store (true, std::memory_order_release);
}

void ZuJuceScalableDynamicDisplayLevelMeter::resized()
{
    // A new size changes the length that the layout divides, so the layout is marked outdated.
    Base::resized();
    markGeometryDirty();
}

void ZuJuceScalableDynamicDisplayLevelMeter::setTickLength (int pixels)
{
    // Tick length is read by drawTicksGL each frame and takes no part in the layout, so no
    // outdated mark is needed.
    m_tickLength.store (pixels, std::memory_order_relaxed);
}

//==============================================================================
void ZuJuceScalableDynamicDisplayLevelMeter::updateScale()
{
    // Held for the whole layout, so a frame's layout and getMinDb's never interleave their writes
    // to m_geometry.
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);

    const int width = getWidth(), height = getHeight();
    // With zero size the mark stays set, so the first sized frame still lays out.
    if (! isGeometryOutdated() || width <= 0 || height <= 0)
        return;

    m_geometryOutdated.store (false, std::memory_order_seq_cst);

    // Base::getMinDb gives the nominal minimum; this class's override would return the extended
    // one and could start a layout again.
    const float maxDb = getMaxDb(), minDb = Base::getMinDb(), step = getStepDb();
    const int orientation = getOrientation();
    auto geometry = m_geometry;
    geometry.laidOut = true;

    // A step of 0 or a range under one step has no segment count (fmodf (n, 0)
    // is NaN and the segment walk would never advance): no layout, no drawing.
    const float n = (maxDb - minDb) / step;
    // The comparisons are written negated so that a NaN step or segment count also takes this
    // branch. storeScale (0, 0) gives the base a zero scale.
    if (! (step > 0.0f) || ! std::isfinite (n) || ! (n >= 1.0f) || ! std::isfinite (minDb))
    {
        geometry.drawable = false;
        m_geometry = geometry;
        storeScale (0.0f, 0);
        return;
    }

    // nInt is the number of whole segments; frac is what is left over, e.g. n = 40.5 gives nInt
    // 40, frac 0.5, and 40 gaps, because the fractional top segment needs one gap too. For n = 40,
    // frac is 0 and there are 39 gaps.
    const int nInt = (int) n;
    const float frac = std::fmod (n, (float) nInt);
    const int gaps = frac > 0.0f ? nInt : nInt - 1;

    if (orientation == vertical || orientation == horizontal)
    {
        const int length = orientation == vertical ? height : width;
        const float perSegment = (float) length / n;
        // Vertical meters drop gaps already at exactly 2 pixels per segment; horizontal ones only
        // below 2.
        const bool tooSmall = orientation == vertical ? perSegment <= 2.0f : perSegment < 2.0f;
        const int gap = tooSmall || m_noGaps.load (std::memory_order_relaxed) ? 0 : 1;
        // Uses the base setter so that no new outdated mark is raised. The base's gap must equal
        // the layout's, because takeSegmentArea moves by getSegmentGap.
        Base::setSegmentGap (gap); // the layout's gap replaces the owner's

        // E.g. 0 to -20 dB in 0.5 dB steps, 230 pixels high: n = 40, 39 gaps, 5.75 pixels per
        // segment, so gap 1; segment = trunc (191 / 40) = 4.
        const int segment = (int) ((float) (length - gap * gaps) / n);
        geometry.gap = gap;
        // Truncated to whole pixels per dB, e.g. 4 / 0.5 = 8. A segment of fewer pixels than the
        // step in dB gives 0 here, and the meter is then not drawable.
        geometry.pixelsPerDb = (float) (int) ((float) segment / step);
        // The whole segments, the gaps and the top fraction in pixels, e.g. 4 * 40 + 39 + 0 = 199.
        geometry.usedLength = (int) (geometry.pixelsPerDb * step) * nInt + gap * gaps + (int) (step * frac * geometry.pixelsPerDb);
    }

    // Whole segments below the minimum while they fit, then one partial one.
    const int length = orientation == horizontal ? width : height;
    const float pixelsPerDb = geometry.pixelsPerDb;
    geometry.rangeBottom = minDb;
    // Without a scale there is nothing to extend, and rangeBottom stays at the nominal minimum.
    if (pixelsPerDb != 0.0f)
    {
        const int segmentPixels = (int) (step * pixelsPerDb);
        // jmax (1, ...) keeps the division defined even when a segment and its gap round to 0
        // pixels.
        const int divisor = juce::jmax (1, segmentPixels + geometry.gap);
        // E.g. (230 - 199) / 5 = 6 extra segments, so rangeBottom = -20 - 6 * 0.5 = -23 and
        // usedLength = 229, giving 46 segments.
        const int extra = juce::jmax (0, (length - geometry.usedLength) / divisor);
        geometry.rangeBottom = minDb - (float) extra * step;
        geometry.usedLength += extra * (segmentPixels + geometry.gap);
    }

    // The partial segment takes what is left after one more gap; that gap
    // counts too, or the top segment would end a pixel outside the meter.
    const int remaining = length - geometry.gap - geometry.usedLength;
    // E.g. at 232 pixels: remaining = 232 - 1 - 229 = 2, partialRange = 2 / 8 = 0.25 dB, and
    // usedLength becomes 232. At 230 pixels remaining is 0, so no partial segment exists.
    geometry.partialRange = remaining > 0 && pixelsPerDb > 0.0f ? (float) remaining / pixelsPerDb : 0.0f;
    const int partialPixels = (int) (pixelsPerDb * geometry.partialRange);
    if (partialPixels > 0)
        geometry.usedLength += partialPixels + geometry.gap;
    geometry.drawable = pixelsPerDb > 0.0f;

    m_geometry = geometry;
    // Publishes the scale and used length to the base, where getPixelsPerDb (used by
    // takeSegmentArea) reads it.
    storeScale (pixelsPerDb, geometry.usedLength);
}

ZuJuceScalableDynamicDisplayLevelMeter::Geometry ZuJuceScalableDynamicDisplayLevelMeter::getGeometry() const
{
    // Returns a copy taken under the lock, so a reader never sees half a layout.
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    return m_geometry;
}

float ZuJuceScalableDynamicDisplayLevelMeter::getRangeBottomWholeDb() const
{
    const auto geometry = getGeometry();
    // Before a drawable layout, this falls back to the nominal minimum.
    return geometry.drawable ? geometry.rangeBottom : Base::getMinDb();
}

float ZuJuceScalableDynamicDisplayLevelMeter::getPartialRangeDb() const
{
    const auto geometry = getGeometry();
    return geometry.drawable ? geometry.partialRange : 0.0f;
}

//==============================================================================
void ZuJuceScalableDynamicDisplayLevelMeter::setLabelStyle (const LabelStyle& style)
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    m_look.labels = style;
}

ZuJuceScalableDynamicDisplayLevelMeter::LabelStyle ZuJuceScalableDynamicDisplayLevelMeter::getLabelStyle() const
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    return m_look.labels;
}

void ZuJuceScalableDynamicDisplayLevelMeter::setTickStyle (const TickStyle& style)
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    m_look.ticks = style;
}

ZuJuceScalableDynamicDisplayLevelMeter::TickStyle ZuJuceScalableDynamicDisplayLevelMeter::getTickStyle() const
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    return m_look.ticks;
}

void ZuJuceScalableDynamicDisplayLevelMeter::setLabelMarks (const juce::Array<int>& marksDb)
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    m_look.labelMarks.assign (marksDb);
}

void ZuJuceScalableDynamicDisplayLevelMeter::setTickMarks (const juce::Array<int>& marksDb)
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    m_look.tickMarks.assign (marksDb);
}

juce::Array<int> ZuJuceScalableDynamicDisplayLevelMeter::getLabelMarks() const
{
    const auto look = getLook();
    // Rebuilds an Array from the copied fixed storage; the per-mark offsets are not returned.
    return juce::Array<int> (look.labelMarks.values.data(), look.labelMarks.count);
}

juce::Array<int> ZuJuceScalableDynamicDisplayLevelMeter::getTickMarks() const
{
    const auto look = getLook();
    return juce::Array<int> (look.tickMarks.values.data(), look.tickMarks.count);
}

void ZuJuceScalableDynamicDisplayLevelMeter::setLabelOffset (int index, Offset offset)
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    // An index outside the current list is ignored.
    if (juce::isPositiveAndBelow (index, m_look.labelMarks.count))
        m_look.labelMarks.offsets[(size_t) index] = offset;
}

void ZuJuceScalableDynamicDisplayLevelMeter::setTickOffset (int index, Offset offset)
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    if (juce::isPositiveAndBelow (index, m_look.tickMarks.count))
        m_look.tickMarks.offsets[(size_t) index] = offset;
}

ZuJuceScalableDynamicDisplayLevelMeter::Look ZuJuceScalableDynamicDisplayLevelMeter::getLook() const
{
    const juce::SpinLock::ScopedLockType lock (m_settingsLock);
    return m_look;
}

//==============================================================================
bool ZuJuceScalableDynamicDisplayLevelMeter::getBottomWarningPhase() noexcept
{
    return bottomWarningPhase.load (std::memory_order_relaxed) != 0;
}

void ZuJuceScalableDynamicDisplayLevelMeter::flipBottomWarningPhase (juce::int64 nowMs) noexcept
{
    // A negative value means no frame has counted yet.
    auto last = bottomWarningFlipMs.load (std::memory_order_relaxed);

    // The first frame, or a clock behind the last flip (another root's): start counting from now.
    if (last < 0 || nowMs < last)
    {
        // Only one meter's compare-exchange can win; when it fails, another meter has already
        // stored a start time, and nothing more is needed.
        bottomWarningFlipMs.compare_exchange_strong (last, nowMs);
        return;
    }

    // The compare-exchange lets only one of many meters drawing in the same period toggle the
    // phase, e.g. last 1000 and now 1501 flip once. The phase therefore changes about every 500
    // ms.
    if (nowMs - last > 500 && bottomWarningFlipMs.compare_exchange_strong (last, nowMs))
        bottomWarningPhase.fetch_xor (1, std::memory_order_relaxed);
}

template <typename Draw>
void ZuJuceScalableDynamicDisplayLevelMeter::forEachScaledSegment (const FrameInput& input, const Geometry& geometry, bool normalModeFrame, Draw&& draw) const
{
    const float maxDb = getMaxDb(), step = getStepDb();
    const float rangeBottom = geometry.rangeBottom;
    const float bottom = rangeBottom - geometry.partialRange;
    // The level is clamped to the displayed range: anything under the partial segment's bottom
    // becomes that bottom.
    const float level = input.level < bottom ? bottom : juce::jmin (maxDb, input.level);
    const float margin = isHoldMarginOff() ? 0.0f : holdMarginDb;
    const float a = input.holdA, b = input.holdB;
    const juce::uint8 litAlpha = getLitAlpha(), unlitAlpha = getUnlitAlpha();
    const bool showA = showsHoldA(), showB = showsHoldB(), blink = blinksWhenOver();
    const bool white = inWhitePhase (input.nowMs);
    const auto markerColour = getHoldAColour();
    const auto& zones = input.zones;
    const auto zoneColour = [&zones] (float db) { return meterColourForLevel (zones, db); };
    // A hold A colour with a zero alpha byte means the marker takes the zone colour at its own
    // level.
    const auto markerAColour = [&] (float mark) { return (markerColour >> 24) != 0 ? markerColour : zoneColour (mark); };

    // alpha carries from one segment to the next: in the normal style, once a segment is unlit,
    // every segment above it stays unlit.
    juce::uint8 alpha = litAlpha;

    if (! isReversed())
    {
        // Only GL frames advance the shared blink; the software paint reads the phase without
        // moving it.
        if (normalModeFrame)
            flipBottomWarningPhase (input.nowMs);
        const bool warning = m_bottomWarningEnabled.load (std::memory_order_relaxed) && m_bottomWarningOn.load (std::memory_order_relaxed)
                             && getBottomWarningPhase();

        // Holds at or above the maximum are pinned 0.0001 dB below it, because the segment test is
        // mark < hi. E.g. with a maximum of 0 and a hold of +2, the mark is -0.0001 and lands in
        // [-0.5, 0).
        const float markA = a < bottom - margin ? bottom - margin : juce::jmin (maxDb - 0.0001f, a);
        const float markB = b < bottom - margin ? bottom - margin : juce::jmin (maxDb - 0.0001f, b);

        // The partial segment, from the displayed minimum up to the whole segments.
        if ((bottom + rangeBottom) * 0.5f >= level)
            alpha = unlitAlpha;
        // The partial segment is drawn first even when it has no pixels; takeSegmentArea then
        // returns an empty area and leaves the position as it is.
        draw (rangeBottom, bottom, warning ? bottomWarningColour : withAlpha (zoneColour (bottom), alpha));

        // Walks bottom to top in steps; the last segment is cut at maxDb when the range is not a
        // whole number of steps.
        for (float lo = rangeBottom; lo < maxDb;)
        {
            const float hi = juce::jmin (maxDb, lo + step);
            if (! (hi > lo))
                break; // the step is lost in lo's precision

            auto colour = zoneColour (hi);
            // A segment is lit while its midpoint is below the level, e.g. level -3.2 lights
            // [-3.5, -3.0] (midpoint -3.25) in the level's colour, and [-3.0, -2.5] goes unlit.
            if ((hi + lo) * 0.5f >= level)
                alpha = unlitAlpha;
            auto segmentAlpha = alpha;

            if (alpha != unlitAlpha && lo <= level && level < hi)
                colour = zoneColour (level);
            if (showB && lo <= markB && markB < hi)
            {
                segmentAlpha = 255;
                colour = zoneColour (markB);
            }
            // Hold A is tested after hold B, so A's colour wins when both fall in one segment;
            // both draw at full alpha.
            if (showA && lo <= markA && markA < hi)
            {
                segmentAlpha = 255;
                // Blinks white only while hold A is above the maximum and the clock is in the
                // white phase.
                colour = blink && a > maxDb && white ? 0xFFFFFFFF : markerAColour (markA);
            }
            // Covers the segments whose top is under rangeBottom + 1 dB, e.g. with 0.5 dB steps
            // from -23 only [-23, -22.5]. It is tested last, so it overrides the holds.
            if (warning && hi < rangeBottom + 1.0f)
            {
                segmentAlpha = 255;
                colour = bottomWarningColour;
            }

            draw (hi, lo, withAlpha (colour, segmentAlpha));
            lo = hi;
        }
    }
    else
    {
        // The reversed style pins low holds just above the displayed bottom and lets high ones
        // reach the maximum plus the margin.
        const float markA = a < bottom + 0.0001f ? bottom + 0.0001f : juce::jmin (maxDb + margin, a);
        const float markB = b < bottom + 0.0001f ? bottom + 0.0001f : juce::jmin (maxDb + margin, b);

        // The same places as the normal style: the partial segment at the
        // bottom, lit in its lower edge's colour, whole segments above it.
        draw (rangeBottom, bottom, withAlpha (zoneColour (bottom), litAlpha));

        for (float lo = rangeBottom; lo < maxDb;)
        {
            const float hi = juce::jmin (maxDb, lo + step);
            if (! (hi > lo))
                break;

            auto colour = zoneColour (hi);
            // A segment wholly under the level goes unlit; every segment whose top is above the
            // level is lit in the level's colour, e.g. level -10 leaves [-10.5, -10] unlit and
            // lights [-10, -9.5] and up.
            if (level >= (hi + lo) * 0.5f)
                alpha = unlitAlpha;
            if (level < hi)
            {
                alpha = litAlpha;
                colour = zoneColour (level);
            }
            auto segmentAlpha = alpha;

            if (showB && lo <= markB && markB < hi)
            {
                segmentAlpha = 255;
                colour = zoneColour (markB);
            }
            if (showA && lo <= markA && markA < hi)
            {
                segmentAlpha = 255;
                colour = blink && a < bottom && white ? 0xFFFFFFFF : markerAColour (markA);
            }

            draw (hi, lo, withAlpha (colour, segmentAlpha));
            lo = hi;
        }
    }
}

//==============================================================================
juce::Rectangle<int> ZuJuceScalableDynamicDisplayLevelMeter::takeSegmentArea (float topDb, float bottomDb, int& position) const
{
    // The segment's pixels are its dB span times the scale, truncated, e.g. 0.5 dB * 8 = 4.
    const int size = (int) ((topDb - bottomDb) * getPixelsPerDb());
    // A zero-pixel segment returns without moving the position, so it uses no gap either.
    if (size == 0)
        return {};

    juce::Rectangle<int> area;
    // Position starts at usedLength and falls. Vertical segments are stacked upward, so the top
    // one reaches y 0 and any unused pixels stay below. Horizontal ones sit at x = width -
    // position, so they run left to right and the last ends at the right edge. Other orientations
    // get an empty area, but the position still moves.
    if (getOrientation() == vertical)
        area = { 0, position - size, getWidth(), size };
    else if (getOrientation() == horizontal)
        area = { getWidth() - position, 0, size, getHeight() };

    // E.g. 229 becomes 224 after a 4-pixel segment and a 1-pixel gap.
    position -= size + getSegmentGap();
    return area;
}

void ZuJuceScalableDynamicDisplayLevelMeter::drawSegmentGL (float topDb, float bottomDb, juce::uint32 colour, int& position)
{
    const auto area = takeSegmentArea (topDb, bottomDb, position);
    if (! area.isEmpty())
        fillRect (area, colour);
}

void ZuJuceScalableDynamicDisplayLevelMeter::drawSegment (juce::Graphics& g, float topDb, float bottomDb, juce::uint32 colour, int& position)
{
    const auto area = takeSegmentArea (topDb, bottomDb, position);
    g.setColour (juce::Colour (colour));
    // The software form fills even an empty area, which draws nothing.
    g.fillRect (area);
}

template <typename Measure, typename Draw>
void ZuJuceScalableDynamicDisplayLevelMeter::forEachLabel (const Look& look, int lineHeight, int height, bool alwaysSigns, Measure&& textWidth, Draw&& draw) const
{
    const double minDb = getMinDb(), maxDb = getMaxDb();
    const int orientation = getOrientation();
    const auto& style = look.labels;
    const auto& marks = look.labelMarks;
    // A start above any label, so the first one placed is not skipped as an overlap.
    int lastY = -20;

    for (int i = 0; i < marks.count; ++i)
    {
        const int value = marks.values[(size_t) i];
        // The mark is placed at value + markOffset but keeps its own value as text; the sign rules
        // look at the placed value.
        const int placed = value + style.markOffset;
        juce::String text (value);
        if (placed > 0 && (style.plusSign || alwaysSigns))
            text = "+" + text;
        if (placed < 0 && ! style.keepMinus && ! alwaysSigns)
            text = text.removeCharacters ("-");

        // Only marks inside the displayed range, from extended minimum to maximum, are drawn.
        if (! (minDb <= placed && placed <= maxDb))
            continue;

        const int tw = textWidth (text);
        int x = 0, y = 0;
        if (orientation == vertical)
        {
            y = -((int) (((placed - minDb) / (maxDb - minDb) - 1.0) * height) + lineHeight / 2);
            // Compared only with the last label drawn, so list order matters: later marks that
            // would overlap are skipped.
            if (lastY > y - lineHeight + 3)
                continue; // it would overlap the label above it
            x = style.onLeft ? -(style.distance + tw) : getWidth() + style.distance;
            lastY = y;
        }
        else if (orientation == horizontal)
        {
            // The x is clamped into the meter's width and then shifted left by half the text width
            // to centre it.
            x = juce::jlimit (0, getWidth(), (int) ((float) (placed - minDb) * (float) getWidth() / (float) (maxDb - minDb)));
            x -= tw / 2;
            y = style.above ? -(style.distance + lineHeight) : getHeight() + style.distance;
        }
        else
        {
            // An orientation other than vertical or horizontal draws no labels.
            return;
        }

        const auto own = marks.offsets[(size_t) i];
        // The style's offset and the mark's own offset add up.
        draw (juce::Rectangle<int> (x, y, tw, lineHeight).translated (style.offset.dx + own.dx, style.offset.dy + own.dy), text);
    }
}

void ZuJuceScalableDynamicDisplayLevelMeter::drawLabelsGL()
{
    auto* root = getRoot();
    if (root == nullptr)
        return;

    // The root's font is asked for every frame, not kept: the root makes its
    // fonts anew whenever it is given an editor.
    auto* font = m_labelFont.load (std::memory_order_acquire);
    if (font == nullptr)
        font = root->getFont (ZuOglComponent::fontText10);
    if (font == nullptr)
        return;

    const auto look = getLook();
    setColour (look.labels.colour);
    // The GL form passes the font a number for justification; horizontal meters use a different
    // one than vertical meters.
    const int justification = getOrientation() == horizontal ? 2 : 0;

    const auto measure = [font] (const juce::String& text) { return font->getTextWidth (text); };
    const auto draw = [font, justification] (juce::Rectangle<int> area, const juce::String& text) { font->drawText (area, text, justification, {}); };
    // With alwaysSigns false, the style's plusSign and keepMinus decide the signs.
    forEachLabel (look, font->getLineHeight(), getHeight(), false, measure, draw);
}

void ZuJuceScalableDynamicDisplayLevelMeter::drawLabels (juce::Graphics& g)
{
    const auto look = getLook();
    const auto font = g.getCurrentFont();
    g.setColour (juce::Colour (look.labels.colour));
    const auto justification = getOrientation() == horizontal ? juce::Justification::centred : juce::Justification::left;

    const auto measure = [&font] (const juce::String& text) { return (int) std::ceil (font.getStringWidthFloat (text)); };
    const auto draw = [&g, justification] (juce::Rectangle<int> area, const juce::String& text) { g.drawText (text, area, justification, false); };
    // The software form always shows signs and places labels over height - 1.
    forEachLabel (look, (int) font.getHeight(), getHeight() - 1, true, measure, draw);
}

void ZuJuceScalableDynamicDisplayLevelMeter::drawTicksGL()
{
    const auto look = getLook();
    const double minDb = getMinDb(), maxDb = getMaxDb();
    const int orientation = getOrientation();
    const int width = getWidth(), height = getHeight();
    const int u = getTickLength();
    // The ticks sit 7 pixels inside the label distance.
    const int t = look.labels.distance - 7;
    const auto& ticks = look.ticks;
    const int outer = ticks.outerDistance;

    struct Place
    {
        TickStyle::Side side;
        int position; // x of a vertical meter's tick, y of a horizontal one's
        bool leftTop;
    };
    // For each side, inner ticks sit just outside the meter and outer ones a further outerDistance
    // away.
    const Place verticalPlaces[] = { { TickStyle::innerLeft, -(u + t), true },
                                     { TickStyle::outerLeft, -(outer + u + t), true },
                                     { TickStyle::innerRight, width + t, false },
                                     { TickStyle::outerRight, width + outer + t, false } };
    const Place horizontalPlaces[] = { { TickStyle::innerTop, -(u + t), true },
                                       { TickStyle::outerTop, -(outer + u + t), true },
                                       { TickStyle::innerBottom, height + t, false },
                                       { TickStyle::outerBottom, height + outer + t, false } };

    if (orientation != vertical && orientation != horizontal)
        return;

    for (int i = 0; i < look.tickMarks.count; ++i)
    {
        const int placed = look.tickMarks.values[(size_t) i] + look.labels.markOffset;
        // Only ticks whose placed value also appears in both lists keep the full colour; the rest
        // are darkened.
        const bool labelled = look.tickMarks.contains (placed) && look.labelMarks.contains (placed);
        const auto colour = labelled ? ticks.colour : juce::Colour (ticks.colour).darker (1.8f).getARGB();

        if (! (minDb <= placed && placed <= maxDb))
            continue;

        const auto own = look.tickMarks.offsets[(size_t) i];
        // Uses height - 1 or width - 1, so the maximum falls on row or column 0 and the minimum on
        // the last one.
        const auto across = orientation == vertical
                                ? -(int) (((placed - minDb) / (maxDb - minDb) - 1.0) * (height - 1))
                                : juce::jlimit (0, width, (int) ((float) (placed - minDb) * (float) (width - 1) / (float) (maxDb - minDb)));

        for (const auto& place : orientation == vertical ? verticalPlaces : horizontalPlaces)
        {
            // Any enabled side is drawn, outer ones included; paintGL calls this only when some
            // inner side is on.
            if (! ticks.sides[(size_t) place.side])
                continue;
            const auto sideOffset = place.leftTop ? ticks.leftTopOffset : ticks.rightBottomOffset;
            const auto area = orientation == vertical ? juce::Rectangle<int> (place.position, across, u, 1) : juce::Rectangle<int> (across, place.position, 1, u);
            fillRect (area.translated (sideOffset.dx + own.dx, sideOffset.dy + own.dy), colour);
        }
    }
}

void ZuJuceScalableDynamicDisplayLevelMeter::drawTicks (juce::Graphics& g)
{
    // The plain form: 3 by 1 pixels on the labels' side, no offsets.
    const auto look = getLook();
    const double minDb = getMinDb(), maxDb = getMaxDb();
    const int orientation = getOrientation();
    const auto& labels = look.labels;

    for (int i = 0; i < look.tickMarks.count; ++i)
    {
        const int placed = look.tickMarks.values[(size_t) i] + labels.markOffset;
        if (! (minDb <= placed && placed <= maxDb))
            continue;

        // Ticks at labelled values keep the label colour; the others are darkened.
        const auto colour = look.labelMarks.contains (placed) ? juce::Colour (labels.colour) : juce::Colour (labels.colour).darker (0.9f);
        g.setColour (colour);

        if (orientation == vertical)
        {
            const int y = -(int) (((placed - minDb) / (maxDb - minDb) - 1.0) * (getHeight() - 1));
            // Fixed 3-by-1 ticks at the label side, placed from the label distance.
            g.fillRect (labels.onLeft ? 4 - labels.distance : getWidth() + labels.distance - 7, y, 3, 1);
        }
        else if (orientation == horizontal)
        {
            const int x = juce::jlimit (0, getWidth(), (int) ((float) (placed - minDb) * (float) (getWidth() - 1) / (float) (maxDb - minDb)));
            g.fillRect (x, labels.above ? 4 - labels.distance : getHeight() + labels.distance - 7, 1, 3);
        }
    }
}

//==============================================================================
bool ZuJuceScalableDynamicDisplayLevelMeter::hasInnerTicks (const TickStyle& style) noexcept
{
    // Only the inner sides decide whether ticks are drawn at all.
    return style.sides[TickStyle::innerLeft] || style.sides[TickStyle::innerRight] || style.sides[TickStyle::innerTop] || style.sides[TickStyle::innerBottom];
}

void ZuJuceScalableDynamicDisplayLevelMeter::paintGL (juce::uint32)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    FrameInput input;
    const bool hasObserver = prepareFrame (input); // lays out first
    const auto geometry = getGeometry();

    if (! hasObserver)
    {
        drawControlDebugFrame (*this); // the placeholder
        updateScale(); // the labels and ticks still need the layout
    }
    else if (geometry.drawable)
    {
        setCapability (GL_TEXTURE_2D, false);
        setCapability (GL_BLEND, true);
        // Segments are placed from the far end of the used length inward; takeSegmentArea moves
        // the position.
        int position = geometry.usedLength;
        forEachScaledSegment (input, geometry, true, [this, &position] (float top, float bottom, juce::uint32 colour) {
            drawSegmentGL (top, bottom, colour, position);
        });
    }

    // Settings that make no segments draw no labels or ticks either.
    if (! getGeometry().drawable)
        return;
    if (getLabelStyle().shown)
        drawLabelsGL();
    if (hasInnerTicks (getTickStyle()))
        drawTicksGL();
}

void ZuJuceScalableDynamicDisplayLevelMeter::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    // The software labels are measured and drawn in this 11-point font.
    g.setFont (11.0f);

    FrameInput input;
    if (prepareFrame (input))
    {
        const auto geometry = getGeometry();
        if (geometry.drawable)
        {
            int position = geometry.usedLength;
            forEachScaledSegment (input, geometry, false, [this, &g, &position] (float top, float bottom, juce::uint32 colour) {
                drawSegment (g, top, bottom, colour, position);
            });
        }
    }

    updateScale(); // without an observer nothing has laid out yet
    if (! getGeometry().drawable)
        return;
    if (getLabelStyle().shown)
        drawLabels (g);
    if (hasInnerTicks (getTickStyle()))
        drawTicks (g);
}

#include "gui/meters/ZuJuceDynamicDisplayLevelMeter.h"

#include "gui/opengl/ZuOglComponent.h"

#include <cmath>
#include <limits>

using namespace juce::gl;

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

/** trunc (towards zero) into an int, saturating, 0 for NaN: geometry from
    odd settings never reaches undefined behaviour. */
int truncToInt (double value) noexcept
{
    if (std::isnan (value))
        return 0;
    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return (int) value;
}

juce::uint32 withAlpha (juce::uint32 colour, juce::uint8 alpha) noexcept
{
    return ((juce::uint32) alpha << 24) | (colour & 0x00FFFFFFu);
}

/** White for the first 250 ms of every half second of the clock. */
bool inWhitePhase (juce::int64 nowMs) noexcept
{
    return ((nowMs % 1000) % 500) < 250;
}

bool isValidHoldIndex (int index) noexcept
{
    return index == ZuJuceDynamicDisplayLevelMeter::holdA || index == ZuJuceDynamicDisplayLevelMeter::holdB;
}
} // namespace

//==============================================================================
ZuJuceDynamicDisplayLevelMeter::ZuJuceDynamicDisplayLevelMeter (const juce::String& name)
    : ZuJuceControl (name)
{
    initMeterColourZones (m_zones);
    m_holds[holdA] = makeHold();
    m_holds[holdB] = makeHold();
    setPaintingIsUnclipped (true);
}

ZuJuceDynamicDisplayLevelMeter::~ZuJuceDynamicDisplayLevelMeter()
{
    setObserver (nullptr);
}

MeterHold ZuJuceDynamicDisplayLevelMeter::makeHold() noexcept
{
    MeterHold hold;
    restartHold (hold, (juce::int64) ZuClock::getDefault().getMilliseconds());
    return hold;
}

void ZuJuceDynamicDisplayLevelMeter::restartHold (MeterHold& hold, juce::int64 nowMs) noexcept
{
    hold.startTime = nowMs;
    hold.falling = true;
    hold.value = hold.direction == 1.0f ? -1000.0f : 1000.0f;
}

const ZuClock& ZuJuceDynamicDisplayLevelMeter::getMeterClock() const noexcept
{
    const auto* root = getRoot();
    return root != nullptr ? root->getClock() : ZuClock::getDefault();
}

//==============================================================================
void ZuJuceDynamicDisplayLevelMeter::resetPeakHolds()
{
    const auto now = (juce::int64) getMeterClock().getMilliseconds();
    const juce::SpinLock::ScopedLockType lock (m_lock);
    restartHold (m_holds[holdA], now);
    restartHold (m_holds[holdB], now);
}

float ZuJuceDynamicDisplayLevelMeter::getMinDb() const { return m_minDb.load (relaxed); }
float ZuJuceDynamicDisplayLevelMeter::getMaxDb() const { return m_maxDb.load (relaxed); }
void ZuJuceDynamicDisplayLevelMeter::setMaxDb (float maxDb) { m_maxDb.store (maxDb, relaxed); }
void ZuJuceDynamicDisplayLevelMeter::setMinDb (float minDb) { m_minDb.store (minDb, relaxed); }
void ZuJuceDynamicDisplayLevelMeter::setStepDb (float stepDb) { m_stepDb.store (stepDb, relaxed); }
void ZuJuceDynamicDisplayLevelMeter::setOrientation (int orientation) { m_orientation.store (orientation, relaxed); }
void ZuJuceDynamicDisplayLevelMeter::setSegmentGap (int gapPixels) { m_segmentGap.store (gapPixels, relaxed); }
float ZuJuceDynamicDisplayLevelMeter::getRangeTopDb() const { return m_maxDb.load (relaxed); }
float ZuJuceDynamicDisplayLevelMeter::getRangeBottomDb() const { return m_minDb.load (relaxed); }
float ZuJuceDynamicDisplayLevelMeter::getStepDb() const { return m_stepDb.load (relaxed); }
int ZuJuceDynamicDisplayLevelMeter::getOrientation() const { return m_orientation.load (relaxed); }
int ZuJuceDynamicDisplayLevelMeter::getSegmentGap() const { return m_segmentGap.load (relaxed); }

void ZuJuceDynamicDisplayLevelMeter::updatePeakHolds()
{
    const auto observer = getObserver();
    if (observer == nullptr)
        return;

    const auto level = observer->readLevelDb();
    const auto& clock = getMeterClock();
    const juce::SpinLock::ScopedLockType lock (m_lock);
    meterHoldOffer (m_holds[holdA], level, clock);
    meterHoldOffer (m_holds[holdB], level, clock);
}

void ZuJuceDynamicDisplayLevelMeter::updateScale()
{
    const auto maxDb = (double) getMaxDb();
    const auto range = maxDb - (double) getMinDb();
    const int orientation = getOrientation();

    if (orientation != horizontal && orientation != vertical)
        return;

    const int length = orientation == horizontal ? getWidth() : getHeight();

    // A range that is empty, reversed or not finite has no scale (and draws
    // no segment): 0 pixels per dB rather than a division by 0.
    const bool usable = std::isfinite (range) && range > 0.0;
    const auto pixelsPerDb = usable ? (float) ((double) length / range) : 0.0f;
    const int atMax = truncToInt ((double) pixelsPerDb * maxDb);

    m_pixelsPerDb.store (pixelsPerDb, relaxed);
    m_pixelOffset.store (orientation == horizontal ? length - atMax : atMax, relaxed);
}

void ZuJuceDynamicDisplayLevelMeter::storeScale (float pixelsPerDb, int pixelOffset) noexcept
{
    m_pixelsPerDb.store (pixelsPerDb, relaxed);
    m_pixelOffset.store (pixelOffset, relaxed);
}

//==============================================================================
void ZuJuceDynamicDisplayLevelMeter::setZones (const MeterColourZones& zones)
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    m_zones = zones;
}

MeterColourZones ZuJuceDynamicDisplayLevelMeter::getZones() const
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    return m_zones;
}

void ZuJuceDynamicDisplayLevelMeter::setZoneColour (int zone, juce::uint32 colour)
{
    if (! juce::isPositiveAndBelow (zone, MeterColourZones::numZones))
        return;
    const juce::SpinLock::ScopedLockType lock (m_lock);
    m_zones.colours[zone] = colour;
}

void ZuJuceDynamicDisplayLevelMeter::setZoneThreshold (int zone, float thresholdDb)
{
    if (! juce::isPositiveAndBelow (zone, MeterColourZones::numZones))
        return;
    const juce::SpinLock::ScopedLockType lock (m_lock);
    m_zones.thresholds[zone] = thresholdDb;
}

MeterHold ZuJuceDynamicDisplayLevelMeter::getHold (int index) const
{
    jassert (isValidHoldIndex (index));
    const juce::SpinLock::ScopedLockType lock (m_lock);
    return m_holds[index == holdB ? holdB : holdA];
}

float ZuJuceDynamicDisplayLevelMeter::getHeldLevelDb() const
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    return m_holds[holdA].value;
}

void ZuJuceDynamicDisplayLevelMeter::setHoldBallistics (int index, float rateDbPerSecond, float holdSeconds)
{
    if (! isValidHoldIndex (index))
        return;
    const juce::SpinLock::ScopedLockType lock (m_lock);
    m_holds[index].rateDbPerSecond = rateDbPerSecond;
    m_holds[index].holdSeconds = holdSeconds;
}

void ZuJuceDynamicDisplayLevelMeter::setHoldDirection (int index, float direction)
{
    if (! isValidHoldIndex (index))
        return;
    const auto now = (juce::int64) getMeterClock().getMilliseconds();
    const juce::SpinLock::ScopedLockType lock (m_lock);
    auto& hold = m_holds[index];
    if (hold.direction == direction)
        return;
    hold.direction = direction;
    restartHold (hold, now);
}

//==============================================================================
bool ZuJuceDynamicDisplayLevelMeter::prepareFrame (FrameInput& input)
{
    // One reference and one read for the whole frame: the level that feeds
    // the holds is the level the segments show.
    const auto observer = getObserver();
    if (observer == nullptr)
        return false;

    updateScale();

    const auto level = observer->readLevelDb();
    const auto& clock = getMeterClock();
    input.nowMs = (juce::int64) clock.getMilliseconds();

    {
        const juce::SpinLock::ScopedLockType lock (m_lock);
        for (auto& hold : m_holds)
        {
            // A clock set back (or a hold started on another clock) must not
            // make the hold rise: its time restarts from now.
            if (hold.startTime > input.nowMs)
                hold.startTime = input.nowMs;
            meterHoldOffer (hold, level, clock);
        }
        input.holdA = meterPeakHoldDecay (m_holds[holdA], clock);
        input.holdB = meterPeakHoldDecay (m_holds[holdB], clock);
        input.zones = m_zones;
    }

    // Clamped without jlimit's assertion: a range set the wrong way round draws nothing anyway.
    const auto minDb = getMinDb(), maxDb = getMaxDb();
    input.level = level < minDb ? minDb : (level > maxDb ? maxDb : level);
    return true;
}

juce::Rectangle<int> ZuJuceDynamicDisplayLevelMeter::getSegmentBounds (float lo, float hi) const
{
    const auto pixelsPerDb = getPixelsPerDb();
    const int offset = getPixelOffset();
    const int gap = getSegmentGap();
    const int length = truncToInt ((double) ((hi - lo) * pixelsPerDb));
    const int size = length == gap ? 1 : length - gap;

    if (size <= 0)
        return {};

    switch (getOrientation())
    {
        case horizontal:
            return { offset + truncToInt ((double) (pixelsPerDb * lo)), 0, size, getHeight() };
        case vertical:
            return { 0, offset - truncToInt ((double) (pixelsPerDb * hi)), getWidth(), size };
        default:
            return {};
    }
}

template <typename Draw>
void ZuJuceDynamicDisplayLevelMeter::forEachSegment (const FrameInput& input, Draw&& draw) const
{
    const float minDb = getMinDb(), maxDb = getMaxDb(), stepDb = getStepDb();

    // A step of 0 or less, or anything not finite, would never reach the far
    // end of the range: no segment at all.
    if (! (stepDb > 0.0f) || ! std::isfinite (stepDb) || ! std::isfinite (minDb) || ! std::isfinite (maxDb) || ! (maxDb > minDb))
        return;

    const float level = input.level;
    const float hA = input.holdA, hB = input.holdB;
    const float margin = isHoldMarginOff() ? 0.0f : holdMarginDb;
    const bool showA = showsHoldA(), showB = showsHoldB(), blink = blinksWhenOver();
    const bool white = inWhitePhase (input.nowMs);
    const juce::uint8 litAlpha = getLitAlpha(), unlitAlpha = getUnlitAlpha(), partialAlpha = getPartialAlpha();
    const auto& zones = input.zones;
    const auto zoneColour = [&zones] (float db) { return meterColourForLevel (zones, db); };

    int drawn = 0;

    if (! isReversed())
    {
        const float markA = hA < minDb - margin ? minDb - margin : juce::jmin (maxDb - 0.0001f, hA);
        const float markB = hB < minDb - margin ? minDb - margin : juce::jmin (maxDb - 0.0001f, hB);
        const auto holdColourA = getHoldAColour();

        for (float lo = minDb; lo < maxDb && drawn < maxSegmentsPerFrame; ++drawn)
        {
            // The next multiple of the step above lo (ceil, nudged so that lo
            // on a multiple moves a whole step on).
            const float hi = juce::jmin (maxDb, stepDb * std::ceil (lo / stepDb + 0.0001f));
            if (! (hi > lo))
                break; // the step is lost in lo's precision: nothing more to draw

            auto colour = zoneColour (hi);
            const float mid = (lo + hi) * 0.5f;
            juce::uint8 alpha = litAlpha;
            const bool lit = ! (mid >= level);

            if (! lit)
                alpha = unlitAlpha;
            else if (partialAlpha != 0 && level <= mid + (hi - lo))
                alpha = partialAlpha; // the topmost lit segment, dimmer

            if (lit && lo <= level && level < hi)
                colour = zoneColour (level);

            bool over = false;
            if (showB && lo <= markB && markB < hi)
            {
                alpha = 255;
                colour = zoneColour (markB);
                over = over || hB > maxDb;
            }
            if (showA && lo <= markA && markA < hi)
            {
                alpha = 255;
                colour = (holdColourA >> 24) != 0 ? holdColourA : zoneColour (markA);
                over = over || hA > maxDb;
            }
            if (over && blink && white)
                colour = 0xFFFFFFFF;

            draw (getSegmentBounds (lo, hi), withAlpha (colour, alpha));
            lo = hi;
        }
    }
    else
    {
        const float markA = hA < minDb + 0.0001f ? minDb + 0.0001f : juce::jmin (maxDb + margin, hA);
        const float markB = hB < minDb + 0.0001f ? minDb + 0.0001f : juce::jmin (maxDb + margin, hB);

        // The first zone's colour; once the blink turns it white it stays so
        // for the rest of the frame.
        auto colour = zones.colours[0];

        for (float top = maxDb; top > minDb && drawn < maxSegmentsPerFrame; ++drawn)
        {
            const float bottom = juce::jmax (minDb, stepDb * std::ceil (top / stepDb - 1.00001f));
            if (! (bottom < top))
                break;

            juce::uint8 alpha = (bottom + top) * 0.5f > level ? litAlpha : unlitAlpha;

            if (showB && bottom <= markB && markB < top)
                alpha = 255;
            if (showA && bottom <= markA && markA < top)
            {
                alpha = 255;
                if (hA < minDb && blink && ! white)
                    colour = 0xFFFFFFFF;
            }

            draw (getSegmentBounds (bottom, top), withAlpha (colour, alpha));
            top = bottom;
        }
    }
}

//==============================================================================
void ZuJuceDynamicDisplayLevelMeter::paintGL (juce::uint32)
{
    FrameInput input;
    if (! prepareFrame (input))
    {
        drawControlDebugFrame (*this);
        return;
    }

    setCapability (GL_TEXTURE_2D, false);
    setCapability (GL_BLEND, true);
    forEachSegment (input, [this] (juce::Rectangle<int> area, juce::uint32 colour) {
        if (! area.isEmpty())
            fillRect (area, colour);
    });
}

void ZuJuceDynamicDisplayLevelMeter::paint (juce::Graphics& g)
{
    FrameInput input;
    if (! prepareFrame (input))
        return;

    forEachSegment (input, [&g] (juce::Rectangle<int> area, juce::uint32 colour) {
        if (area.isEmpty())
            return;
        g.setColour (juce::Colour (colour));
        g.fillRect (area);
    });
}

void ZuJuceDynamicDisplayLevelMeter::mouseDown (const juce::MouseEvent& event)
{
    ZuJuceControl::mouseDown (event);
    if (resetsHoldsOnClick())
        resetPeakHolds();
}

#pragma once

#include "ZuOglRecordingRig.h"

#include <gui/meters/ZuJuceDynamicDisplayLevelMeter.h>
#include <core/observers/ZuJuceObserver.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace zu::test
{

/** An observer that reads whatever level the test sets, exactly, and counts its reads. */
class LevelStubObserver : public ZuJuceObserver
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<LevelStubObserver>;

    explicit LevelStubObserver (float levelDb = -1000.0f) : m_level (levelDb) {}

    void setLevel (float levelDb) noexcept { m_level.store (levelDb); }

    void reset() override {}
    void process (const juce::AudioBuffer<float>&) override {}
    float readLevelDb() override
    {
        reads.fetch_add (1);
        return m_level.load();
    }
    float getPeakLevelDb() const override { return m_level.load(); }

    std::atomic<int> reads { 0 };

private:
    std::atomic<float> m_level;
};

/** The colour with its alpha replaced. */
inline juce::uint32 colourWithAlpha (juce::uint32 colour, int alpha)
{
    return ((juce::uint32) alpha << 24) | (colour & 0xFFFFFF);
}

/** One filled rectangle of a frame and the colour it was filled in. */
struct DrawnRect
{
    juce::Rectangle<int> area;
    juce::uint32 colour;

    bool operator== (const DrawnRect& other) const noexcept { return area == other.area && colour == other.colour; }
};

inline std::ostream& operator<< (std::ostream& os, const DrawnRect& r)
{
    char colour[16];
    std::snprintf (colour, sizeof (colour), "0x%08X", (unsigned) r.colour);
    return os << "(" << r.area.getX() << ", " << r.area.getY() << ", " << r.area.getWidth() << ", " << r.area.getHeight() << ") " << colour;
}

/** The glRecti calls of recorded calls, each with the colour glColor4ub last set. */
inline std::vector<DrawnRect> drawnRects (const std::vector<std::string>& calls)
{
    std::vector<DrawnRect> rects;
    juce::uint32 colour = 0;
    for (const auto& call : calls)
    {
        int a = 0, b = 0, c = 0, d = 0;
        if (std::sscanf (call.c_str(), "glColor4ub(%d, %d, %d, %d)", &a, &b, &c, &d) == 4)
            colour = juce::Colour ((juce::uint8) a, (juce::uint8) b, (juce::uint8) c, (juce::uint8) d).getARGB();
        else if (std::sscanf (call.c_str(), "glRecti(%d, %d, %d, %d)", &a, &b, &c, &d) == 4)
            rects.push_back ({ juce::Rectangle<int> (a, b, c - a, d - b), colour });
    }
    return rects;
}

/** One frame of the rig; the rectangles it filled. */
inline std::vector<DrawnRect> frameRects (ZuOglRecordingRig& rig)
{
    rig.gl.clear();
    rig.frame();
    return drawnRects (rig.gl.takeCalls());
}

/** Brixel64's meters: 0 to -20 dB in 0.5 dB segments, gap 1,
    hold A shown (13.333 dB/s after 2 s), grey to -9 dB, yellow to -3, red to 0. */
inline void configureAsBrixelMeter (ZuJuceDynamicDisplayLevelMeter& meter)
{
    meter.setOrientation (ZuJuceDynamicDisplayLevelMeter::vertical);
    meter.setMaxDb (0.0f);
    meter.setMinDb (-20.0f);
    meter.setStepDb (0.5f);
    meter.setSegmentGap (1);
    meter.setShowHoldA (true);
    meter.setHoldBallistics (ZuJuceDynamicDisplayLevelMeter::holdA, 40.0f / 3.0f, 2.0f);
    const std::pair<float, juce::uint32> zones[] = { { -21.0f, 0xFFC0C0C0 }, { -9.0f, 0xFFC0C0C0 }, { -3.0f, 0xFFFFFF00 }, { 0.0f, 0xFFFF0000 } };
    for (int i = 0; i < 4; ++i)
    {
        meter.setZoneThreshold (i, zones[i].first);
        meter.setZoneColour (i, zones[i].second);
    }
}

/** Pivlo64's bars for a channel count: bounds of bar i in a 450-pixel editor. */
inline juce::Rectangle<int> pivloBarBounds (int numChannels, int i, int editorWidth = 450)
{
    const int n = juce::jmax (numChannels, 8);
    const int gap = numChannels <= 8 ? 2 : 1;
    const int w = ((1 - n) * gap + 134) / n;
    const int x0 = editorWidth / 2 - 67;
    return { x0 + i * (w + gap), 45, w, 6 };
}

} // namespace zu::test

// The immersive display through the recording GL table: geometry, speakers,
// the particle generator on a seeded random source, the frame buffer's GL.

#include "ZuAllocationCounter.h"
#include "ZuOglRecordingRig.h"

#include <core/layouts/ZuRoutingLayouts.h>
#include <gui/displays/SpatialHazeDynamicDisplay.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
constexpr float degrees = juce::MathConstants<float>::pi / 180.0f;
constexpr int none = 99; // a slot without a channel

/** Keeps every particle the generator places. */
struct RecordingHaze : SpatialHazeDynamicDisplay
{
    struct Particle
    {
        juce::Point<float> centre;
        float size;
        juce::uint32 colour;
    };

    void drawParticle (juce::Point<float> centre, float size, juce::uint32 colour) override
    {
        particles.push_back ({ centre, size, colour });
        SpatialHazeDynamicDisplay::drawParticle (centre, size, colour);
    }

    /** The direction of a particle seen from the component's centre (radians, 0 up, clockwise). */
    float angleOf (const Particle& p) const
    {
        return std::atan2 (p.centre.x - (float) getWidth() / 2.0f, (float) getHeight() / 2.0f - p.centre.y);
    }

    std::vector<Particle> particles;
};

/** A power whose dB (20 log10 of the power, as the generator reads it) is db. */
double powerForDb (double db) { return std::pow (10.0, db / 20.0); }
} // namespace

TEST (SpatialHazeDynamicDisplayTest, TheCircleFillsTheSmallerSide)
{
    struct Case
    {
        int width, height;
        float centreX, centreY, radius, bottomLimit;
    };
    const Case cases[] = {
        { 200, 100, 100.0f, 50.0f, 50.5f, 199.0f },
        { 100, 200, 50.0f, 100.0f, 50.5f, 199.0f },
        { 60, 60, 30.0f, 30.5f, 30.5f, 59.0f }, // square: as tall; the centre no higher than the radius
    };
    for (const auto& c : cases)
    {
        SpatialHazeDynamicDisplay display;
        display.setSize (c.width, c.height);
        EXPECT_EQ (display.getCentreX(), c.centreX) << c.width << " x " << c.height;
        EXPECT_EQ (display.getCentreY(), c.centreY);
        EXPECT_EQ (display.getRadius(), c.radius);
        EXPECT_EQ (display.getBottomLimit(), c.bottomLimit);
    }

    SpatialHazeDynamicDisplay display;
    display.setSize (200, 100);
    const auto right = display.pointAt (90.0f * degrees, 1.0f);
    EXPECT_NEAR (right.x, 150.5f, 1e-4f);
    EXPECT_NEAR (right.y, 50.0f, 1e-4f);
}

TEST (SpatialHazeDynamicDisplayTest, ALayoutsSpeakersLeaveOutTheLfeAndCloseTheCircle)
{
    SpatialHazeDynamicDisplay display;
    display.showLayout (0); // 5.1 "Film"
    ASSERT_EQ (display.getSpeakerCount(), 5);
    EXPECT_EQ (display.getFirstSpeaker(), 0);
    EXPECT_EQ (display.getLastSpeaker(), 5);

    std::vector<int> shown;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_LT (display.getAzimuth (i), juce::MathConstants<float>::twoPi) << "no speaker without a direction (the LFE)";
        shown.push_back (juce::roundToInt (display.getAzimuth (i) / degrees));
    }
    std::sort (shown.begin(), shown.end());
    EXPECT_EQ (shown, (std::vector<int> { -120, -30, 0, 30, 120 }));
    EXPECT_FLOAT_EQ (display.getAzimuth (5), display.getAzimuth (0) + juce::MathConstants<float>::twoPi);

    // An explicit list keeps the LFE (it has no direction: 2 pi).
    display.setSpeakers ({ 0, 1, 3 }, 0);
    EXPECT_EQ (display.getSpeakerCount(), 3);
    EXPECT_FLOAT_EQ (display.getAzimuth (2), juce::MathConstants<float>::twoPi);

    // 7.1.4: twelve channels, eleven directions.
    display.showLayout (24);
    EXPECT_EQ (display.getSpeakerCount(), 11);
    display.showLayout (500);
    EXPECT_EQ (display.getSpeakerCount(), 0) << "an unknown layout: no speakers";
}

TEST (SpatialHazeDynamicDisplayTest, OneActiveChannelThrowsSixParticlesAtItsDirection)
{
    ZuOglRecordingRig rig (300, 300);
    RecordingHaze haze;
    rig.add (haze, { 0, 0, 200, 200 });
    haze.getRandom().setSeed (7);

    for (const int channel : { 0, 1, 2, 3, 6 })
    {
        haze.particles.clear();
        haze.generateParticles ({ channel, none, none, none }, { powerForDb (-10.0), 0.0, 0.0, 0.0 });
        ASSERT_EQ (haze.particles.size(), 6u) << "channel " << channel;
        const float expected = SpatialHazeDynamicDisplay::channelAzimuth (channel, 0);
        for (const auto& p : haze.particles)
        {
            EXPECT_NEAR (std::remainder (haze.angleOf (p) - expected, juce::MathConstants<float>::twoPi), 0.0f, 1e-4f) << "channel " << channel;
            EXPECT_NEAR (p.centre.getDistanceFrom ({ 100.0f, 100.0f }), 0.4f * 100.0f, 1e-3f) << "(-10 + 50) x 0.01 of the half size";
        }
    }

    // Past channel 10, or too quiet (-100 dB and below), nothing.
    haze.particles.clear();
    haze.generateParticles ({ 11, none, none, none }, { 1.0, 0.0, 0.0, 0.0 });
    haze.generateParticles ({ 0, none, none, none }, { powerForDb (-100.0), 0.0, 0.0, 0.0 });
    EXPECT_TRUE (haze.particles.empty());
}

TEST (SpatialHazeDynamicDisplayTest, FromLsToRsTheHazeGoesRoundTheBack)
{
    ZuOglRecordingRig rig (300, 300);
    RecordingHaze haze;
    rig.add (haze, { 0, 0, 200, 200 });
    haze.getRandom().setSeed (11);

    // Two active channels, equally loud: every particle half-way, behind the listener.
    haze.generateParticles ({ 2, 3, none, none }, { powerForDb (-20.0), powerForDb (-20.0), 0.0, 0.0 });
    ASSERT_EQ (haze.particles.size(), 6u);
    for (const auto& p : haze.particles)
    {
        EXPECT_GT (p.centre.y, 100.0f) << "behind, not through the front";
        EXPECT_NEAR (std::abs (haze.angleOf (p)), juce::MathConstants<float>::pi, 1e-3f);
    }

    // And back from Rs to Ls the same way.
    haze.particles.clear();
    haze.generateParticles ({ 3, 2, none, none }, { powerForDb (-20.0), powerForDb (-20.0), 0.0, 0.0 });
    for (const auto& p : haze.particles)
        EXPECT_GT (p.centre.y, 100.0f);

    // L to R (no pair) goes through the front.
    haze.particles.clear();
    haze.generateParticles ({ 0, 1, none, none }, { powerForDb (-20.0), powerForDb (-20.0), 0.0, 0.0 });
    for (const auto& p : haze.particles)
        EXPECT_LT (p.centre.y, 100.0f);
}

TEST (SpatialHazeDynamicDisplayTest, LAndREquallyLoudBesideTheCentreSitInFront)
{
    ZuOglRecordingRig rig (300, 300);
    RecordingHaze haze;
    rig.add (haze, { 0, 0, 200, 200 });
    haze.getRandom().setSeed (5);

    haze.generateParticles ({ 6, 0, 1, none }, { powerForDb (-10.0), powerForDb (-20.0), powerForDb (-20.0), 0.0 });
    ASSERT_FALSE (haze.particles.empty());
    for (const auto& p : haze.particles)
        EXPECT_FLOAT_EQ (p.centre.x, 100.0f) << "straight ahead";

    // Unequal, the haze leaves the middle line.
    haze.particles.clear();
    haze.generateParticles ({ 6, 0, 1, none }, { powerForDb (-10.0), powerForDb (-12.0), powerForDb (-20.0), 0.0 });
    EXPECT_TRUE (std::any_of (haze.particles.begin(), haze.particles.end(), [] (const RecordingHaze::Particle& p) { return std::abs (p.centre.x - 100.0f) > 1.0f; }));
}

TEST (SpatialHazeDynamicDisplayTest, ASeededSourceGivesTheSameHazeAndSeveralChannelsSpreadIt)
{
    const auto run = [] (juce::int64 seed) {
        ZuOglRecordingRig rig (300, 300);
        RecordingHaze haze;
        rig.add (haze, { 0, 0, 200, 200 });
        haze.getRandom().setSeed (seed);
        for (int bin = 0; bin < 20; ++bin)
            haze.generateParticles ({ 0, 1, 2, 6 }, { powerForDb (-5.0), powerForDb (-15.0), powerForDb (-25.0), powerForDb (-35.0) });
        std::vector<float> xs;
        for (const auto& p : haze.particles)
            xs.push_back (p.centre.x);
        return xs;
    };
    const auto first = run (3), again = run (3), other = run (4);
    EXPECT_EQ (first.size(), 120u);
    EXPECT_EQ (first, again);
    EXPECT_NE (first, other);
    EXPECT_GT (*std::max_element (first.begin(), first.end()) - *std::min_element (first.begin(), first.end()), 20.0f) << "spread between the four directions";
}

TEST (SpatialHazeDynamicDisplayTest, NothingIsDrawnWithoutObserverOrSize)
{
    ZuOglRecordingRig rig (300, 300);
    SpatialHazeDynamicDisplay haze;
    rig.add (haze, { 0, 0, 200, 200 });
    rig.gl.clear();
    rig.frame();
    EXPECT_EQ (rig.gl.count ("glBegin"), 0) << "no observer";

    juce::ReferenceCountedObjectPtr<ZuJuceObserverComplexSpectrum> observer (new ZuJuceObserverComplexSpectrum (6, 64));
    haze.setObserver (observer.get());
    {
        const ZuOglComponentUser::ScopedRenderLock lock (haze);
        haze.setBounds (0, 0, 0, 0);
    }
    rig.gl.clear();
    rig.frame();
    EXPECT_EQ (rig.gl.count ("glBegin"), 0) << "no size";
    EXPECT_EQ (rig.gl.count ("glGenFramebuffers"), 0);
}

TEST (SpatialHazeDynamicDisplayTest, AFrameDrawsTheCircleThenTheTargetAddedOverIt)
{
    ZuOglRecordingRig rig (300, 300);
    RecordingHaze haze;
    rig.add (haze, { 10, 10, 200, 200 });
    haze.showLayout (0);
    haze.getRandom().setSeed (1);
    juce::ReferenceCountedObjectPtr<ZuJuceObserverComplexSpectrum> observer (new ZuJuceObserverComplexSpectrum (6, 16)); // 9 bins
    haze.setObserver (observer.get());
    ZuJuceObserverComplexSpectrum::ComplexStore spectrum (6, 16);
    spectrum.getChannelData (1)[3] = { 0.3, 0.0 }; // R alone in bin 3
    observer->publishSpectrum (spectrum);

    rig.gl.clear();
    rig.frame();
    const auto calls = rig.gl.getCalls();
    const auto at = [&] (const std::string& call) { return std::find (calls.begin(), calls.end(), call) - calls.begin(); };
    const auto disc = at ("glBegin(GL_TRIANGLE_FAN)");
    const auto target = at ("glBindFramebuffer(GL_FRAMEBUFFER, 1)");
    const auto screen = at ("glBindFramebuffer(GL_FRAMEBUFFER, 0)");
    ASSERT_LT (disc, target);
    ASSERT_LT (target, screen);
    ASSERT_LT (screen, (long) calls.size());
    EXPECT_EQ (std::count (calls.begin(), calls.begin() + target, "glBegin(GL_LINE_LOOP)"), 4) << "four rings";
    EXPECT_EQ (haze.particles.size(), 6u) << "one bin with a channel";
    EXPECT_EQ (std::count (calls.begin() + target, calls.begin() + screen, "glRecti(0, 0, 200, 200)"), 1) << "the fade over the target";
    EXPECT_NE (std::find (calls.begin() + screen, calls.end(), "glBlendFunc(GL_SRC_ALPHA, GL_ONE)"), calls.end()) << "the target added over the disc";

    // Spokes: a line from the centre per speaker, five for 5.1.
    const auto lines = calls.begin() + at ("glBegin(GL_LINES)");
    ASSERT_LT (lines - calls.begin(), target);
    const auto linesEnd = std::find (lines, calls.end(), "glEnd()");
    EXPECT_EQ (std::count_if (lines, linesEnd, [] (const std::string& c) { return c.rfind ("glVertex2f", 0) == 0; }), 10);
    EXPECT_EQ (std::count (lines, linesEnd, "glVertex2f(100, 100.5)"), 5) << "each from the centre (the radius below the top)";
}

TEST (SpatialHazeDynamicDisplayTest, ASteadyHazeFrameAllocatesNothing)
{
    ZuOglRecordingRig rig (300, 300);
    SpatialHazeDynamicDisplay haze;
    rig.add (haze, { 0, 0, 200, 200 });
    haze.showLayout (24);
    juce::ReferenceCountedObjectPtr<ZuJuceObserverComplexSpectrum> observer (new ZuJuceObserverComplexSpectrum (12, 1024));
    haze.setObserver (observer.get());
    ZuJuceObserverComplexSpectrum::ComplexStore spectrum (12, 1024);
    for (int c = 0; c < 12; ++c)
        for (int b = 0; b < spectrum.getNumBins(); ++b)
            spectrum.getChannelData (c)[b] = { 0.01 * (c + 1), 0.002 * (b % 7) };
    observer->publishSpectrum (spectrum);
    rig.frames (3); // the texture, the target and the frame's spectrum store are made

    rig.gl.setStoring (false);
    ZuAllocationCounter counter;
    observer->publishSpectrum (spectrum);
    rig.frames (5);
    EXPECT_EQ (counter.getAllocations(), 0);
}

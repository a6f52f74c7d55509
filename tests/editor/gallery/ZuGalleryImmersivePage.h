#pragma once

#include "ZuGalleryPage.h"

#include <core/observers/ZuJuceObserverComplexSpectrum.h>
#include <gui/displays/SpatialHazeDynamicDisplay.h>

/**
    The immersive sound-field display: a SpatialHazeDynamicDisplay on the
    5.1 speaker circle (its SurroundDynamicDisplayBackground: disc, rings,
    a spoke per speaker but the LFE), fed through its observer with a fixed
    complex spectrum, its particles' random numbers seeded, so that the
    haze has the same shape in every run:

    - bins 1 to 20: R alone, 0.6 + 0.8i (power 1, 0 dB): half the radius out at 30 degrees;
    - bins 30 to 50: Ls alone, power 0.1 (-20 dB): 0.3 of the radius out at -120 degrees.

    The display is a square in the page's top left corner, 16 pixels in.

    Threads: the message thread (the display draws on the render thread).
*/
class ZuGalleryImmersivePage : public ZuGalleryPage
{
public:
    static constexpr const char* pageName = "immersive";
    static constexpr int routingLayout = 0; // 5.1: L, C, R, LFE, Ls, Rs
    static constexpr int numChannels = 6; // the display's channels: L, R, Ls, Rs, then two in front
    static constexpr int fftSize = 128;
    static constexpr juce::int64 particleSeed = 2027;
    static constexpr int displayInset = 16;

    ZuGalleryImmersivePage();
    ~ZuGalleryImmersivePage() override;

    SpatialHazeDynamicDisplay& getDisplay() noexcept { return m_display; }

    /** The fixed spectrum (above), publishable again at any time. */
    const ZuJuceObserverComplexSpectrum::ComplexStore& getFixedSpectrum() const noexcept { return m_fixedSpectrum; }

    /** Hands the observer the fixed spectrum, as an analysis would. */
    void publishFixedSpectrum();

    /** Hands the observer silence: the haze fades out. */
    void publishSilence();

    void resized() override;
    juce::String getTypeName() const override { return "ZuGalleryImmersivePage"; }

private:
    juce::ReferenceCountedObjectPtr<ZuJuceObserverComplexSpectrum> m_observer;
    ZuJuceObserverComplexSpectrum::ComplexStore m_fixedSpectrum { numChannels, fftSize };
    ZuJuceObserverComplexSpectrum::ComplexStore m_silence { numChannels, fftSize };
    SpatialHazeDynamicDisplay m_display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuGalleryImmersivePage)
};

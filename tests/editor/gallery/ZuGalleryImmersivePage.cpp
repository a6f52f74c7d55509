/*
 * Fills a fixed spectrum once in the constructor; the publish methods hand the shared observer
 * either that spectrum or an all-zero store of the same size.
 */
#include "ZuGalleryImmersivePage.h"

ZuGalleryImmersivePage::ZuGalleryImmersivePage()
    : ZuGalleryPage (pageName),
      m_observer (new ZuJuceObserverComplexSpectrum (numChannels, fftSize))
{
    for (int bin = 1; bin <= 20; ++bin)
        m_fixedSpectrum.getChannelData (1)[bin] = { 0.6, 0.8 };
    const double amplitude = std::sqrt (0.05); // re² + im² = 0.1
    for (int bin = 30; bin <= 50; ++bin)
        m_fixedSpectrum.getChannelData (2)[bin] = { amplitude, amplitude };

    // Layout, seed and observer are set before addPiece, so the first frame already uses them.
    m_display.showLayout (routingLayout);
    m_display.getRandom().setSeed (particleSeed);
    m_display.setObserver (m_observer.get());
    addPiece (m_display);
}

ZuGalleryImmersivePage::~ZuGalleryImmersivePage() = default;

void ZuGalleryImmersivePage::publishFixedSpectrum()
{
    m_observer->publishSpectrum (m_fixedSpectrum);
}

void ZuGalleryImmersivePage::publishSilence()
{
    m_observer->publishSpectrum (m_silence);
}

void ZuGalleryImmersivePage::resized()
{
    // For 640 × 400: min 400 - 32 = 368, a 368 square at (16, 16); jmax keeps it at 0 when a side
    // is under 32.
    const int side = juce::jmax (0, juce::jmin (getWidth(), getHeight()) - 2 * displayInset);
    m_display.setBounds (displayInset, displayInset, side, side);
}

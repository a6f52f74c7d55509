/*
 * Keeps a copy of the latest complex spectrum and hands it to display readers. onSpectrum()
 * ignores null or empty input, applies any pending reset, rebuilds the kept store when the bin
 * count changes, copies the rows and calls the virtual publish(). The default publish() copies the
 * kept store into the display pair's current write store.
 */
#include "spectral/display/ComplexSpectrumObserver.h"

namespace zu::spectral
{

ComplexSpectrumObserver::ComplexSpectrumObserver (int numChannels, int fftSize)
    : m_numChannels (juce::jmax (0, numChannels))
{
    m_latest = new ComplexStore (m_numChannels, fftSize);
    for (auto& store : m_display.stores)
        store = new ComplexStore (m_numChannels, fftSize);
}

ComplexSpectrumObserver::~ComplexSpectrumObserver() = default;

void ComplexSpectrumObserver::onSpectrum (ComplexStore::Ptr spectrum)
{
    if (spectrum == nullptr || spectrum->getNumValues() <= 0)
        return;

    // The exchange also clears the flag, so one request zeroes the kept spectrum once. Rows the
    // copy below doesn't reach stay zero.
    if (m_resetRequested.exchange (false, std::memory_order_acq_rel) && m_latest->getNumValues() > 0)
        std::fill (m_latest->getData(), m_latest->getData() + m_latest->getNumValues(), ComplexType<double> {});

    // The store is rebuilt for N = 2 x bins - 2, so that N/2 + 1 matches again: 513 bins give N =
    // 1024.
    if (spectrum->getNumBins() != m_latest->getNumBins())
        m_latest = new ComplexStore (spectrum->getNumChannels(), 2 * spectrum->getNumBins() - 2);

    const int channels = juce::jmin (m_numChannels, spectrum->getNumChannels(), m_latest->getNumChannels());
    for (int c = 0; c < channels; ++c)
    {
        const auto* row = spectrum->getChannelData (c);
        std::copy (row, row + spectrum->getNumBins(), m_latest->getChannelData (c));
    }

    publish();
}

void ComplexSpectrumObserver::publish()
{
    publishDisplay();
}

void ComplexSpectrumObserver::publishDisplay()
{
    const int w = ZuDisplayDataProtocol::beginDisplayWrite (m_display.state);
    m_display.stores[w]->copyFrom (m_latest);
    ZuDisplayDataProtocol::endDisplayWrite (m_display.state);
}

} // namespace zu::spectral

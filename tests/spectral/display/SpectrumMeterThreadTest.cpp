#include "spectral/display/SpectrumMeter.h"

#include <gtest/gtest.h>

#include <thread>

using zu::spectral::SpectrumMeter;

// The writer publishes frames whose every level and peak is the frame's
// number; a display reading at the same time must only ever see whole frames
// (all values of both stores from one frame), in order.
TEST (SpectrumMeterThreadTest, AReaderGetsWholeFramesWhileTheWriterPublishes)
{
    constexpr int frames = 3000;
    SpectrumMeter meter (2, 1024, 48000.0f);
    meter.setReleaseRate (SpectrumMeter::noLimit);

    std::vector<SpectrumMeter::ComplexStore::Ptr> spectra;
    for (int f = 1; f <= frames; ++f)
    {
        spectra.emplace_back (new SpectrumMeter::ComplexStore (2, 1024));
        std::fill (spectra.back()->getData(), spectra.back()->getData() + spectra.back()->getNumValues(), ComplexType<double> { (double) f, 0.0 });
    }

    std::atomic<bool> done { false };
    std::thread writer ([&] {
        for (const auto& s : spectra)
            meter.processSpectrum (s);
        done = true;
    });

    double lastSeen = 0.0;
    SpectrumMeter::LevelStore::Ptr levels, peaks;
    auto check = [&] {
        meter.readLatestDisplayData (levels, peaks);
        const double frame = levels->getData()[0];
        for (int i = 0; i < levels->getNumValues(); ++i)
        {
            ASSERT_EQ (levels->getData()[i], frame) << "a torn level store at " << i;
            ASSERT_EQ (peaks->getData()[i], frame) << "peaks from another frame at " << i;
        }
        ASSERT_GE (frame, lastSeen);
        lastSeen = frame;
    };

    while (! done)
        check();
    writer.join();
    check();

    EXPECT_EQ (lastSeen, (double) frames);
}

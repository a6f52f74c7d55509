#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace zu::host
{

/** The demo: a short session in which a Pivlo64 on one track and a Brixel64 on
    another meet through the hub. Brixel64 plays A, then B (Pivlo64's track,
    with the trim it took from Pivlo64's gain), then A again; its output is
    checked sample by sample against the inputs. Both tracks' inputs and
    outputs go into WAV files in outputFolder; what happened is written to out.

    Runs on the message thread, in real time (about 7 s). @returns 0 when the
    session ran as it should, 1 otherwise. */
int runDemoSession (const juce::File& pivloBundle,
                    const juce::File& brixelBundle,
                    const juce::File& outputFolder,
                    std::ostream& out);

} // namespace zu::host

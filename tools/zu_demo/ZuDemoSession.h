#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace zu::demo
{

/** The demo: a short session in which Pivlo64 and Brixel64 meet through the hub.

    - Track 1: Pivlo64 from its bundle, on a music-like signal.
    - Track 2: Brixel64 from its bundle, on a bass line: it plays A, then B
      (Pivlo64's track, with the trim it took from Pivlo64's gain), then A
      again, moved through the host's parameters.
    - Track 3: Brixel64's processor class built into this program, on the same
      bass line: a blind test with a few votes, its buttons pressed as its
      editor would press them (they are command parameters that Brixel64 keeps
      from hosts, and it has no editor yet).

    Every stretch where one source plays is checked sample by sample against
    the input it comes from. The tracks' inputs and outputs go into WAV files
    in outputFolder; what happened is written to out.

    Runs on the message thread, in real time (about 10 s). @returns 0 when the
    session ran as it should, 1 otherwise. */
int runDemoSession (const juce::File& pivloBundle,
                    const juce::File& brixelBundle,
                    const juce::File& outputFolder,
                    std::ostream& out);

} // namespace zu::demo

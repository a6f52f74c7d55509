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
    - Track 3: a second Brixel64 from its bundle, on the same bass line, its
      editor open in a window: a blind test of a few votes, clicked on the X
      server as a listener clicks (its Test, Choose, X/Y, Reveal and End are
      command parameters that Brixel64 keeps from hosts). Which source hides
      behind a letter is read from the host's "Toggle A and B"; the three
      screens are saved as PNG files.

    Every stretch where one source plays is checked sample by sample against
    the input it comes from. The tracks' inputs and outputs go into WAV files
    in outputFolder; what happened is written to out.

    Needs an X display with the XTest extension. Runs on the message thread,
    in real time (about 10 s). @returns 0 when the session ran as it should,
    1 otherwise. */
int runDemoSession (const juce::File& pivloBundle,
                    const juce::File& brixelBundle,
                    const juce::File& outputFolder,
                    std::ostream& out);

} // namespace zu::demo

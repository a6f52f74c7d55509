// zu_demo: the demo session of Pivlo64 and Brixel64 in our headless host.
//
//   zu_demo <folder> <Pivlo64.vst3> <Brixel64.vst3>
//       plays the session, prints what happened and writes its WAV files and
//       the screenshots of Brixel64's editor into the folder. Needs an X
//       display (scripts/demo.sh runs it under xvfb-run).

#include "ZuDemoSession.h"
#include "ZuXlibSetup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: zu_demo <folder> <Pivlo64.vst3> <Brixel64.vst3>\n";
        return 2;
    }

    zu::host::prepareXlibForThreads(); // Brixel64's editor opens in a window of ours
    juce::ScopedJuceInitialiser_GUI juce;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    return zu::demo::runDemoSession (cwd.getChildFile (argv[2]), cwd.getChildFile (argv[3]), cwd.getChildFile (argv[1]), std::cout);
}

#pragma once

namespace zu::test
{

/** Makes Xlib safe for JUCE's threads (XInitThreads) and ignores X errors,
    which JUCE itself does only inside a JUCEApplication. Call it first in
    main(), before JUCE touches the display. */
void prepareXlibForThreads();

} // namespace zu::test

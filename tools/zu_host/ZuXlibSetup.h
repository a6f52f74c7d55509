#pragma once

namespace zu::host
{
/** Makes Xlib safe for JUCE's threads (XInitThreads) and ignores X errors,
    as a JUCEApplication does for itself: a console host that opens editor
    windows calls it first in main, before JUCE touches the display.
    Threads: the main thread, once, before any other thread uses Xlib. */
void prepareXlibForThreads();
} // namespace zu::host

#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** The entry through which an outside dispatch component (not part of this
    system) reaches a processor: a listener interface and numbered requests
    guarded by a magic number (ZuJuceProcessorBase::handleRequest).

    Threads: the listener's operations and the requests run on the message
    thread, as the processor's requests do; the callbacks are called on it.
*/
namespace ZuJuceDispatchHandler
{

/** Magic number every numbered request must carry. */
constexpr juce::uint32 requestMagic = 0x5A1C0E3B;

/** Receives the parameter listing: the text and its length in characters. */
using TextCallback = std::function<void (const juce::String& text, int length)>;
using IntCallback = std::function<void (int)>;

/** Operations in slot order; the unnamed ones are kept as empty slots. */
class Listener
{
public:
    virtual ~Listener() = default;

    virtual void dispatchReserved0() {}
    virtual void showBaseMenu() = 0;
    virtual void dispatchReserved1() {}
    virtual void dispatchReserved2() {}
    virtual void dispatchReserved3() {}
    virtual void dispatchReserved4() {}
    virtual void disablePlugin() = 0;
    virtual void enablePlugin() = 0;
    virtual void handleTokenText (const juce::String& text) = 0;
    virtual void markRequested() = 0;
    virtual void callWithZero (IntCallback callback) = 0;
    virtual void dispatchReserved5() {}
    virtual void listParameters (TextCallback callback) = 0;
    virtual void dispatchReserved6() {}
    virtual void resizeEditorWindow (juce::Point<int> size, bool fullScreen) = 0;
};

} // namespace ZuJuceDispatchHandler

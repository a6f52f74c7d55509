#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <vector>

namespace zu::test
{
/**
    Reads what a frame drew back into an image: an editor's renderOverlay
    calls captureIfRequested at the end of each frame (the GL context
    current), and the test asks for the next frame with request and waits
    for isDone. The picture is ARGB, opaque, row 0 at the top.

    Threads: request on the message thread, under the root's render lock
    (the caller takes it); captureIfRequested on the render thread inside a
    frame; isDone anywhere.
*/
class ZuOglFrameCapture
{
public:
    /** The next frame goes into target (the root's size). */
    void request (juce::Image target);

    /** Reads the back buffer into the requested image, if one is requested. */
    void captureIfRequested();

    bool isDone() const noexcept { return m_done.load(); }

private:
    juce::Image m_target;
    std::atomic<bool> m_requested { false }, m_done { false };
    std::vector<juce::uint8> m_readBuffer;
};

/** Saves a picture a test checks as <folder>/<name>.png (making the folder). */
juce::File savePicture (const juce::Image& picture, const juce::File& folder, const juce::String& name);
} // namespace zu::test

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace zu::host
{

/** A hosted plug-in's editor in a top-level window of its own, as a host
    shows it, and its picture as the X server shows it.

    In-process hooks cannot reach a bundle's OpenGL drawing (each bundle has
    its own JUCE and render thread), so grab() reads the window back from the
    X server (XGetImage), the plug-in's GL child window included.

    @code
    EditorWindow window (*plugin->instance);
    const auto picture = window.grabWhenDrawn (5000);
    window.close();
    @endcode

    Threads: message thread (the one that made the ScopedJuceInitialiser_GUI),
    in a program that prepared Xlib for threads before JUCE touched the display.
*/
class EditorWindow
{
public:
    /** Opens the plug-in's editor (createEditorIfNeeded) in a window at the
        editor's size, its top left at position on the screen. Without a
        display, or when the plug-in makes no editor, the window stays closed
        and error says why. Windows that overlap hide each other from grab(). */
    explicit EditorWindow (juce::AudioProcessor& plugin, const juce::String& title = "zu_host", juce::Point<int> position = { 40, 40 });

    /** Closes the window (close()). */
    ~EditorWindow();

    bool isOpen() const noexcept { return m_editor != nullptr; }
    const juce::String& getError() const noexcept { return m_error; }
    juce::AudioProcessorEditor* getEditor() const noexcept { return m_editor.get(); }

    /** The editor's picture from the X server; an invalid image when the
        window is closed or the grab fails. */
    juce::Image grab() const;

    /** Grabs until the editor shows a picture drawn with OpenGL (more than
        one colour, and not the editor's picture of OpenGL missing) or the
        time is up; the last grab either way, which may be the picture of
        OpenGL missing (said in the log). Runs the message loop meanwhile. */
    juce::Image grabWhenDrawn (int timeoutMs) const;

    /** Whether the picture is what our editors show while OpenGL is not
        available: their frame colour in all four corners. */
    static bool isNoOpenGlPicture (const juce::Image& picture);

    /** The frame colour of that picture (the editor shell draws it). */
    static constexpr juce::uint32 noOpenGlFrameColour = 0xffe8a33c;

    /** Saves the picture as PNG; false (and an "ERROR: " log line) when it
        is invalid or cannot be written. */
    static bool savePng (const juce::Image& picture, const juce::File& file);

    /** Deletes the editor, then the window. Harmless when closed. */
    void close();

    /** True when an X display with at least one screen is there. */
    static bool hasDisplay();

    /** True when the X server shows the window of this component's peer
        (mapped, and its parents too). */
    static bool isViewable (const juce::Component& component);

private:
    juce::AudioProcessor& m_plugin;
    std::unique_ptr<juce::Component> m_window;
    std::unique_ptr<juce::AudioProcessorEditor> m_editor;
    juce::String m_error;

    JUCE_DECLARE_NON_COPYABLE (EditorWindow)
};

} // namespace zu::host

#pragma once

#include <editor/ZuJuceEditorBase.h>

namespace zu::test
{

/** While it lives, the editor's old-driver warning (which recorded frames
    trigger: their GL version text is empty) goes nowhere instead of opening an
    alert window, which needs a display.

    Threads: the test's thread. */
struct ZuQuietOpenGLWarning
{
    ZuQuietOpenGLWarning() : previous (ZuJuceEditorBase::setOpenGLWarningHandler ([] (const juce::String&, const juce::String&) {})) {}
    ~ZuQuietOpenGLWarning() { ZuJuceEditorBase::setOpenGLWarningHandler (previous); }

    ZuJuceEditorBase::OpenGLWarningHandler previous;
};

} // namespace zu::test

#pragma once

/**
    What the processor needs of its open editor, without knowing the editor
    library: the editor registers itself with its processor while it lives
    (ZuJuceProcessorBase::setEditorLink), and the processor lets go of it
    when it goes first (detachProcessor), so that later ticks of the editor
    leave the dead processor alone.

    Threads: message thread (the editor's construction and destruction, the
    processor's createEditor and destructor).
*/
class ZuJuceEditorLink
{
public:
    virtual ~ZuJuceEditorLink() = default;

    /** The processor is going: forget it; nothing of it may be touched again. */
    virtual void detachProcessor() = 0;

    /** Starts the editor's 30 ms GUI timer (createEditor does, once made). */
    virtual void startGuiTimer() = 0;
};

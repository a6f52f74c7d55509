#pragma once

#include <juce_core/juce_core.h>

namespace zu::test
{

/** Keeps every line JUCE's logger is given while it lives (it is the current
    logger meanwhile).

    Threads: lines may come from any thread; read them on the test's thread. */
struct CapturingLogger : juce::Logger
{
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock sl (lock);
        lines.add (message);
    }

    juce::StringArray getLines() const
    {
        const juce::ScopedLock sl (lock);
        return lines;
    }

    /** Forgets the lines so far. */
    void clear()
    {
        const juce::ScopedLock sl (lock);
        lines.clear();
    }

    /** The lines that start with the prefix ("ERROR: "). */
    juce::StringArray getLinesStartingWith (const juce::String& prefix) const
    {
        juce::StringArray found;
        for (auto& line : getLines())
            if (line.startsWith (prefix))
                found.add (line);
        return found;
    }

private:
    juce::CriticalSection lock;
    juce::StringArray lines;
};

} // namespace zu::test

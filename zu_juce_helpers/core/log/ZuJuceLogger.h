#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** A logger that never touches its file on the calling thread: lines are
    queued for the "Logging Thread" (ZuJuceLogThread), which appends them to
    the file in batches with "\r\n" line ends.

    Several loggers may open the same path (ignoring case); they share one log
    entry, which lives until the last of them is gone and its lines are written.

    Threads: any thread may call any method; posting takes two short spin
    locks and allocates, so it is no use on the audio thread.
*/
class ZuJuceLogger
{
public:
    ZuJuceLogger() = default;

    /** Gives up its log; lines already queued are still written. */
    virtual ~ZuJuceLogger();

    /** Queues a line (dropped when disabled or no log is open). */
    virtual void logMessage (const juce::String& message);

    /** Queues a header line: written only as the first line of a new or empty
        file, and dropped when other lines are waiting. */
    virtual void logHeader (const juce::String& header);

    /** Stores the size limit of its log (not enforced). */
    virtual void setMaxFileSize (juce::int64 bytes);

    /** Whether the last write of its log worked; false without a log. */
    virtual bool lastWriteSucceeded() const;

    /** Registers the path, then gives up the log it had before.
        @returns true when the new log is open */
    virtual bool open (const juce::String& path);

    /** Lines wait for its log, or its file exists. */
    virtual bool hasContent() const;

    /** 0 drops every line from now on; anything else lets them through (the default). */
    virtual void setEnabled (int enabled);

private:
    std::atomic<int> m_logId { -1 };
    std::atomic<int> m_enabled { 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceLogger)
};

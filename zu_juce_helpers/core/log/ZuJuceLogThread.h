#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

/** One log file of the asynchronous logger: the lines waiting for it and
    whether the last write worked.

    A header line goes only into a new or empty file and only when nothing
    else is waiting. Lines stay pending until a write succeeds.

    Threads: loggers on any thread append lines under the line lock; only the
    logging thread writes the file (flush), holding no lock while it does.
*/
class LogInfo : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<LogInfo>;

    LogInfo (int id, const juce::String& path);

    /** The path exactly as first registered. */
    const juce::String& getPath() const noexcept { return m_path; }
    int getId() const noexcept { return m_id; }

    int getRegistrations() const noexcept { return m_registrations.load(); }
    void addRegistration() noexcept { ++m_registrations; }
    /** One user less (never below 0). */
    void removeRegistration() noexcept;

    void setMaxSize (juce::int64 bytes) noexcept { m_maxSize = bytes; }
    juce::int64 getMaxSize() const noexcept { return m_maxSize.load(); }

    /** Queues a line. @returns false when a header line is dropped because other lines wait. */
    bool post (const juce::String& text, bool isHeader);

    int getNumPendingLines() const;
    bool lastWriteSucceeded() const;

    /** Lines wait, or the file exists (and is not a folder). */
    bool hasContent() const;

    /** Appends the pending lines to the file with "\r\n" line ends (logging thread only).
        @returns false when the file could not be written; the lines then stay pending. */
    bool flush();

    /** The default size limit, 100 MiB. It is kept for callers but not enforced. */
    static constexpr juce::int64 defaultMaxSize = 104857600;

private:
    bool writeToFile (const juce::String& text) const;

    const juce::String m_path;
    const int m_id;
    std::atomic<int> m_registrations { 1 };
    std::atomic<juce::int64> m_maxSize { defaultMaxSize };

    mutable juce::SpinLock m_lineLock; // guards the three fields below
    juce::StringArray m_pending;
    bool m_lastWriteOk = true;
    bool m_headerPending = false;

    const juce::File m_file;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogInfo)
};

//==============================================================================
/** The "Logging Thread": one per process, made on first use, that writes the
    lines of every registered log file in batches.

    After each wake-up it waits 50 ms more so that lines posted together are
    written with one open, one buffered write and one close, the log with the
    longest queue first. A log whose write fails is not tried again until the
    next wake-up (a post, or at the latest a second later), so an unwritable
    file never makes the thread spin. Logs that nobody uses any more are dropped
    once their lines are written. Stopping writes what it can and ends promptly.

    Deleted by JUCE at shutdown (or by whoever deletes it; the next use makes
    a new one).

    Threads: run() is the logging thread itself. Any thread may get the
    instance (made once, under a process-wide spin lock), register, release,
    find and post to logs: the log list is guarded by a spin lock, taken before
    a log's line lock and never the other way round. Posting allocates, so the
    audio thread never logs.
*/
class ZuJuceLogThread : public juce::Thread,
                        public juce::DeletedAtShutdown
{
public:
    ~ZuJuceLogThread() override;

    /** The thread, created and started when there is none. */
    static ZuJuceLogThread* getInstance();

    /** The thread when it exists, else nullptr. */
    static ZuJuceLogThread* getInstanceWithoutCreating();

    /** A log for this path (one registration more when the path, ignoring case, is known). */
    int registerLog (const juce::String& path);

    /** One registration less for that log; nothing for an unknown id. */
    void unregisterLog (int id);

    LogInfo::Ptr findLog (int id) const;

    /** The number of logs in the list. */
    int getNumLogs() const;

    void run() override;

private:
    ZuJuceLogThread();

    void flushPass();
    void pruneUnusedLogs();
    void flushAllAndRelease();

    mutable juce::SpinLock m_logsLock;
    juce::ReferenceCountedArray<LogInfo> m_logs; // ascending ids

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceLogThread)
};

//==============================================================================
// The log list by id. None of them creates the thread except registerLog.

/** Registers the path (see ZuJuceLogThread::registerLog), creating the thread when needed. */
int registerLog (const juce::String& path);

/** One registration less; nothing when there is no thread or the id is unknown. */
void unregisterLog (int id);

/** The log of that id, or nullptr. */
LogInfo::Ptr findLog (int id);

/** Queues a line and wakes the thread.
    @returns false when there is no thread or a header line was dropped. */
bool postLogLine (int id, const juce::String& text, bool isHeader);

/** The log's last-write flag; true for an unknown id. */
bool getLastWriteOk (int id);

/** LogInfo::hasContent; false for an unknown id. */
bool hasLogContent (int id);

void setLogMaxSize (int id, juce::int64 bytes);

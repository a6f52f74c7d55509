/*
 * Keeps a list of log files, each with its own queue of lines, and one background thread that
 * writes them. Callers register a path to get an id, post lines by that id, and release the id;
 * the free functions at the end route these calls to the single thread instance. Each LogInfo
 * guards its queue and status with its own spin lock. The thread's list is sorted by ascending id
 * and sits behind a second lock, which is always taken first. The thread wakes on a post or once a
 * second, flushes the busiest logs first and drops released, empty logs. On stop it flushes once
 * more and empties the list.
 */
#include "core/log/ZuJuceLogThread.h"

#include <zu_platform/ZuSystem.h>

#include <string>

namespace
{
using SpinScope = juce::SpinLock::ScopedLockType;

// The one live thread shared by every caller; guarded by singletonLock, which the destructor also
// takes to clear it.
juce::SpinLock singletonLock;
ZuJuceLogThread* singleton = nullptr;

// Ids are unique for the whole process, also across a thread that was deleted and made again.
std::atomic<int> nextLogId { 0 };

void debugOutput (const juce::String& text)
{
    zu::platform::writeDebugOutput (text.toStdString());
}

// An empty path gives a default File; a relative one is resolved against the working directory at
// registration, so a later change of that directory does not move the log.
juce::File fileForPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

/** The text as UTF-8 with every "\n" that has no "\r" before it written as "\r\n". */
std::string withCrLf (const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    std::string out;
    out.reserve (text.getNumBytesAsUTF8() + 64);

    // Tracks the byte before, so a "\r\n" already present is kept as is: "a\nb\r\n" becomes
    // "a\r\nb\r\n".
    char previous = 0;
    for (const char* p = utf8; *p != 0; ++p)
    {
        if (*p == '\n' && previous != '\r')
            out += '\r';
        out += *p;
        previous = *p;
    }
    return out;
}

/** Index of the log with that id in a list sorted by id, or -1. */
int indexOfLog (const juce::ReferenceCountedArray<LogInfo>& logs, int id)
{
    // A binary search, which works only because ids are appended in increasing order and removal
    // keeps that order.
    int low = 0, high = logs.size() - 1;
    while (low <= high)
    {
        const int middle = (low + high) / 2;
        const int middleId = logs.getObjectPointerUnchecked (middle)->getId();
        if (middleId == id)
            return middle;
        if (middleId < id)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}
} // namespace

//==============================================================================
LogInfo::LogInfo (int id, const juce::String& path)
    : m_path (path),
      m_id (id),
      m_file (fileForPath (path))
{
}

void LogInfo::removeRegistration() noexcept
{
    int current = m_registrations.load();
    // A compare-and-swap loop that decrements only while the count is above 0, so concurrent
    // releases cannot take it below zero; a failed exchange reloads current and checks again.
    while (current > 0 && ! m_registrations.compare_exchange_weak (current, current - 1))
    {
    }
}

bool LogInfo::post (const juce::String& text, bool isHeader)
{
    const SpinScope sl (m_lineLock);

    if (isHeader)
    {
        // A header only makes sense as the first line of a file.
        if (! m_pending.isEmpty())
            return false;

        // The flag means the first pending line is a header, since the check above lets a header
        // in only onto an empty queue.
        m_headerPending = true;
    }

    m_pending.add (text);
    return true;
}

int LogInfo::getNumPendingLines() const
{
    const SpinScope sl (m_lineLock);
    return m_pending.size();
}

bool LogInfo::lastWriteSucceeded() const
{
    const SpinScope sl (m_lineLock);
    return m_lastWriteOk;
}

bool LogInfo::hasContent() const
{
    if (getNumPendingLines() > 0)
        return true;

    return m_file.existsAsFile();
}

bool LogInfo::flush()
{
    // Read before the lock is taken: a header may be written only when there is no path, no file
    // yet, a directory, or a zero-length file.
    const bool headerAllowed = m_path.isEmpty() || ! m_file.exists() || m_file.isDirectory() || m_file.getSize() == 0;

    juce::StringArray lines;
    bool headerWasPending = false;
    {
        const SpinScope sl (m_lineLock);
        // Copies the queue so the lock is not held during the file write; loggers may keep posting
        // meanwhile.
        lines = m_pending;
        headerWasPending = m_headerPending;
    }

    if (lines.isEmpty())
        return true;

    juce::String text;
    // Starting at 1 skips a pending header when the file already has content; e.g. pending
    // [header, a, b] going into a 40-byte file writes only "a\r\nb\r\n".
    for (int i = (headerWasPending && ! headerAllowed) ? 1 : 0; i < lines.size(); ++i)
        text << lines[i] << "\r\n";

    const bool ok = writeToFile (text);

    const SpinScope sl (m_lineLock);
    m_lastWriteOk = ok;

    // Lines posted during the write stay. A failed write keeps everything,
    // the header rule included: the next attempt decides afresh.
    if (ok)
    {
        // Removes exactly the copied count from the front; lines added during the write sit after
        // them and stay.
        m_pending.removeRange (0, lines.size());
        if (headerWasPending)
            m_headerPending = false;
    }

    return ok;
}

bool LogInfo::writeToFile (const juce::String& text) const
{
    if (text.isEmpty())
        return true;

    // Opened and closed on each flush; a JUCE FileOutputStream on an existing file starts at its
    // end, so the lines are appended.
    juce::FileOutputStream out (m_file, 16384);
    if (out.failedToOpen())
        return false;

    const auto bytes = withCrLf (text);
    const bool written = out.write (bytes.data(), bytes.size());
    out.flush();

    // A write that fails half-way is tried again whole: a line twice beats a line lost.
    return written && out.getStatus().wasOk();
}

//==============================================================================
ZuJuceLogThread::ZuJuceLogThread()
    : juce::Thread ("Logging Thread")
{
}

ZuJuceLogThread::~ZuJuceLogThread()
{
    debugOutput ("Stopping logging thread...");

    // Forgotten first, so that nobody is handed a thread that is stopping.
    {
        const SpinScope sl (singletonLock);
        if (singleton == this)
            singleton = nullptr;
    }

    // -1 waits without a time limit for run() to finish its final flush.
    stopThread (-1);
    debugOutput ("Logging thread finished");
}

ZuJuceLogThread* ZuJuceLogThread::getInstance()
{
    const SpinScope sl (singletonLock);

    if (singleton == nullptr)
    {
        // Created and started under the spin lock, so two first callers cannot both make a thread.
        singleton = new ZuJuceLogThread();
        singleton->startThread();
    }

    return singleton;
}

ZuJuceLogThread* ZuJuceLogThread::getInstanceWithoutCreating()
{
    const SpinScope sl (singletonLock);
    return singleton;
}

int ZuJuceLogThread::registerLog (const juce::String& path)
{
    const SpinScope sl (m_logsLock);

    // A linear scan by path, ignoring case; a match adds a user instead of a second entry, so both
    // callers share one id.
    for (auto* log : m_logs)
    {
        if (log->getPath().equalsIgnoreCase (path))
        {
            log->addRegistration();
            return log->getId();
        }
    }

    const int id = nextLogId++;
    // Appended at the end with an id greater than any before, which keeps the list sorted for
    // indexOfLog; the new LogInfo starts with one registration.
    m_logs.add (new LogInfo (id, path));
    return id;
}

void ZuJuceLogThread::unregisterLog (int id)
{
    const SpinScope sl (m_logsLock);

    const int index = indexOfLog (m_logs, id);
    if (index >= 0)
        m_logs.getObjectPointerUnchecked (index)->removeRegistration();
}

LogInfo::Ptr ZuJuceLogThread::findLog (int id) const
{
    const SpinScope sl (m_logsLock);

    const int index = indexOfLog (m_logs, id);
    // Returns a counted pointer, so the log outlives pruning while the caller still uses it.
    return index >= 0 ? LogInfo::Ptr (m_logs.getUnchecked (index)) : LogInfo::Ptr();
}

int ZuJuceLogThread::getNumLogs() const
{
    const SpinScope sl (m_logsLock);
    return m_logs.size();
}

void ZuJuceLogThread::run()
{
    debugOutput ("Logging thread started");

    while (! threadShouldExit())
    {
        // Returns early when postLogLine calls notify, otherwise after one second.
        wait (1000);

        // Let lines posted together arrive, then write them in one go; a stop cuts this short.
        for (int i = 0; i < 5 && ! threadShouldExit(); ++i)
            sleep (10);

        flushPass();
        pruneUnusedLogs();
    }

    flushAllAndRelease();
    debugOutput ("Logging thread complete");
}

void ZuJuceLogThread::flushPass()
{
    juce::Array<int> failedIds;

    while (! threadShouldExit())
    {
        // Holds a reference so the log stays alive while it is flushed outside the list lock.
        LogInfo::Ptr chosen;
        {
            const SpinScope sl (m_logsLock);

            int mostLines = 0;
            for (auto* log : m_logs)
            {
                if (failedIds.contains (log->getId()))
                    continue;

                // Strictly more: among equal queues the first in the list wins.
                if (const int lines = log->getNumPendingLines(); lines > mostLines)
                {
                    mostLines = lines;
                    chosen = log;
                }
            }
        }

        // Reached when no log has pending lines except those that already failed in this pass.
        if (chosen == nullptr)
            return;

        // A failed log waits for the next wake-up instead of being picked again at once.
        if (! chosen->flush())
            failedIds.add (chosen->getId());
    }
}

void ZuJuceLogThread::pruneUnusedLogs()
{
    const SpinScope sl (m_logsLock);

    // Counts down so that a removal does not shift entries still to be visited. A log is dropped
    // only when all its users released it and its queue is empty, so a failing file with pending
    // lines stays listed.
    for (int i = m_logs.size(); --i >= 0;)
    {
        auto* log = m_logs.getObjectPointerUnchecked (i);
        if (log->getRegistrations() == 0 && log->getNumPendingLines() == 0)
            m_logs.remove (i);
    }
}

void ZuJuceLogThread::flushAllAndRelease()
{
    juce::ReferenceCountedArray<LogInfo> logs;
    {
        const SpinScope sl (m_logsLock);
        // Takes the whole list and leaves it empty, so from here on findLog finds nothing and no
        // more lines are queued.
        logs.swapWith (m_logs);
    }

    for (auto* log : logs)
    {
        // One attempt per log; lines still pending afterwards are reported and then discarded with
        // the list.
        log->flush();

        if (const int lost = log->getNumPendingLines(); lost > 0)
            debugOutput ("ERROR: could not write " + juce::String (lost) + " pending log line(s) to " + log->getPath());
    }
}

//==============================================================================
int registerLog (const juce::String& path)
{
    // The only entry point that creates the thread.
    return ZuJuceLogThread::getInstance()->registerLog (path);
}

void unregisterLog (int id)
{
    if (auto* thread = ZuJuceLogThread::getInstanceWithoutCreating())
        thread->unregisterLog (id);
}

LogInfo::Ptr findLog (int id)
{
    if (auto* thread = ZuJuceLogThread::getInstanceWithoutCreating())
        return thread->findLog (id);

    return {};
}

bool postLogLine (int id, const juce::String& text, bool isHeader)
{
    auto* thread = ZuJuceLogThread::getInstanceWithoutCreating();
    if (thread == nullptr)
        return false;

    if (auto log = thread->findLog (id); log != nullptr && ! log->post (text, isHeader))
        return false;

    // Woken even for an unknown id: harmless, and the thread then tidies up.
    thread->notify();
    return true;
}

bool getLastWriteOk (int id)
{
    auto log = findLog (id);
    // An unknown id counts as success, so a log that was already pruned never reports a failure.
    return log == nullptr || log->lastWriteSucceeded();
}

bool hasLogContent (int id)
{
    auto log = findLog (id);
    return log != nullptr && log->hasContent();
}

void setLogMaxSize (int id, juce::int64 bytes)
{
    if (auto log = findLog (id))
        log->setMaxSize (bytes);
}

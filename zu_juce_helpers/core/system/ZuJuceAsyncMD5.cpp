#include "core/system/ZuJuceAsyncMD5.h"

namespace
{
/** Passes the source through until the worker is told to stop, then reports
    the end of the data, so that a long digest ends at its next read. */
class StopAwareStream : public juce::InputStream
{
public:
    StopAwareStream (juce::InputStream& source, const juce::Thread& worker)
        : m_source (source), m_worker (worker)
    {
    }

    bool wasStopped() const noexcept { return m_stopped; }

    juce::int64 getTotalLength() override { return m_source.getTotalLength(); }
    bool isExhausted() override { return m_stopped || m_source.isExhausted(); }
    juce::int64 getPosition() override { return m_source.getPosition(); }
    bool setPosition (juce::int64 newPosition) override { return m_source.setPosition (newPosition); }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        if (m_worker.threadShouldExit())
        {
            m_stopped = true;
            return 0;
        }

        return m_source.read (destBuffer, maxBytesToRead);
    }

private:
    juce::InputStream& m_source;
    const juce::Thread& m_worker;
    bool m_stopped = false;
};
} // namespace

//==============================================================================
ZuJuceAsyncMD5::ItemToProcess::ItemToProcess (juce::InputStream* stream, juce::int64 numBytes, bool ownsStream)
    : m_stream (stream), m_numBytes (numBytes), m_ownsStream (ownsStream)
{
}

ZuJuceAsyncMD5::ItemToProcess::~ItemToProcess()
{
    if (m_ownsStream)
        delete m_stream;
}

bool ZuJuceAsyncMD5::ItemToProcess::process (juce::MD5& digest, const juce::Thread& worker)
{
    if (m_stream == nullptr)
        return false;

    StopAwareStream stream (*m_stream, worker);
    const juce::MD5 result (stream, m_numBytes);

    if (stream.wasStopped())
        return false;

    digest = result;
    return true;
}

//==============================================================================
ZuJuceAsyncMD5::ZuJuceAsyncMD5 (const juce::File& file)
    : juce::Thread ("ZuJuceAsyncMD5")
{
    if (auto stream = file.createInputStream())
        addJob (std::move (stream));
}

ZuJuceAsyncMD5::~ZuJuceAsyncMD5()
{
    // 10 s is far more than a job needs to notice the stop (one read of 512 bytes).
    stopThread (10000);

    const juce::ScopedLock sl (m_queueLock);
    for (int i = m_queue.size(); --i >= 0;)
        m_queue.remove (i);
}

void ZuJuceAsyncMD5::addJob (std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr)
        return;

    bool startWorker = false;
    {
        const juce::ScopedLock sl (m_queueLock);
        m_queue.add (new ItemToProcess (stream.release(), -1, true));
        ++m_numJobs;

        // Decided under the lock: a worker that is still active will find this job.
        startWorker = ! m_workerActive;
        m_workerActive = true;
    }

    if (startWorker)
    {
        // A worker that just found the queue empty may still be returning from run().
        waitForThreadToExit (-1);
        startThread();
    }
}

juce::MD5 ZuJuceAsyncMD5::getDigest() const
{
    const juce::SpinLock::ScopedLockType sl (m_digestLock);
    return m_digest;
}

void ZuJuceAsyncMD5::run()
{
    for (;;)
    {
        // The worker owns the job while it runs it: nobody else can free it.
        std::unique_ptr<ItemToProcess> job;
        {
            const juce::ScopedLock sl (m_queueLock);

            if (m_queue.isEmpty() || threadShouldExit())
            {
                m_workerActive = false;
                if (m_queue.isEmpty())
                    m_queue.clear(); // frees the storage
                return;
            }

            job.reset (m_queue.removeAndReturn (0));
        }

        juce::MD5 digest;
        if (job->process (digest, *this))
        {
            const juce::SpinLock::ScopedLockType sl (m_digestLock);
            m_digest = digest;
        }

        job.reset();
        --m_numJobs;
    }
}

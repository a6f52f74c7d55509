#pragma once

#include <juce_cryptography/juce_cryptography.h>

#include <atomic>
#include <memory>

/** Computes the MD5 digest of a file on a background thread, so that the
    thread that shows it (the OpenGL render thread, inside a frame) never waits
    for a large file to be read.

    Jobs run one after the other in the order they were added; each finished
    job replaces the digest, which reads as all zeros until the first one is
    done. The thread runs only while jobs remain and starts again with the next
    job. Destroying the object stops a job that is still reading.

    Threads: the jobs run on the object's own thread. Any thread may add jobs
    and read the digest and the job count; the owner destroys it (the info
    overlay, on the message thread).
*/
class ZuJuceAsyncMD5 : public juce::Thread
{
public:
    //==============================================================================
    /** One queued job: a stream and how much of it to digest. */
    class ItemToProcess
    {
    public:
        /** @param numBytes  -1 reads to the end */
        ItemToProcess (juce::InputStream* stream, juce::int64 numBytes, bool ownsStream);

        /** Deletes the stream when it owns it. */
        virtual ~ItemToProcess();

        /** Reads the stream and stores its MD5 in digest.
            @returns false, leaving digest alone, when the worker was told to stop first */
        virtual bool process (juce::MD5& digest, const juce::Thread& worker);

    private:
        juce::InputStream* m_stream;
        juce::int64 m_numBytes;
        bool m_ownsStream;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemToProcess)
    };

    //==============================================================================
    /** Queues the file; a file that cannot be opened adds no job. */
    explicit ZuJuceAsyncMD5 (const juce::File& file);

    /** Stops the thread (a running job stops at its next read; at most 10 s) and drops the queued jobs. */
    ~ZuJuceAsyncMD5() override;

    /** Queues a job for the whole stream, which the object now owns; a null stream is ignored.
        Never waits for a digest; it may wait a moment for a worker that is just ending. */
    void addJob (std::unique_ptr<juce::InputStream> stream);

    /** The digest of the last finished job; all zeros before. */
    juce::MD5 getDigest() const;

    /** Jobs queued or running. */
    int getNumJobs() const noexcept { return m_numJobs.load(); }

    void run() override;

private:
    juce::CriticalSection m_queueLock; // guards the queue and the worker flag
    juce::OwnedArray<ItemToProcess> m_queue; // oldest first
    bool m_workerActive = false; // a run() is going and will look at the queue again
    std::atomic<int> m_numJobs { 0 };

    mutable juce::SpinLock m_digestLock;
    juce::MD5 m_digest;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceAsyncMD5)
};

#include <core/system/ZuJuceAsyncMD5.h>

#include "ZuTestEnvironment.h"
#include "ZuTestWait.h"

#include <chrono>
#include <gtest/gtest.h>

namespace
{
using zu::test::waitUntil;

juce::File writeFile (const juce::String& name, const juce::MemoryBlock& data)
{
    auto file = juce::File (zu::test::makeTemporaryFolder ("md5")).getChildFile (name);
    EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    return file;
}

std::unique_ptr<juce::InputStream> streamOf (const juce::String& text)
{
    return std::make_unique<juce::MemoryInputStream> (text.toRawUTF8(), text.getNumBytesAsUTF8(), true);
}

/** An endless stream that reads slowly and tells when it is read and when it is gone. */
class SlowEndlessStream : public juce::InputStream
{
public:
    SlowEndlessStream (std::atomic<bool>& started, std::atomic<bool>& destroyed)
        : m_started (started), m_destroyed (destroyed)
    {
    }

    ~SlowEndlessStream() override { m_destroyed = true; }

    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return false; }
    juce::int64 getPosition() override { return m_position; }
    bool setPosition (juce::int64) override { return false; }

    int read (void* dest, int numBytes) override
    {
        m_started = true;
        juce::Thread::sleep (1);
        std::memset (dest, 'x', (size_t) numBytes);
        m_position += numBytes;
        return numBytes;
    }

private:
    std::atomic<bool>& m_started;
    std::atomic<bool>& m_destroyed;
    juce::int64 m_position = 0;
};
} // namespace

TEST (ZuJuceAsyncMD5Test, DigestOfAKnownFile)
{
    const juce::String fox ("The quick brown fox jumps over the lazy dog");
    ZuJuceAsyncMD5 md5 (writeFile ("fox.txt", juce::MemoryBlock (fox.toRawUTF8(), fox.getNumBytesAsUTF8())));

    ASSERT_TRUE (waitUntil ([&] { return md5.getNumJobs() == 0; }));
    EXPECT_EQ (md5.getDigest().toHexString(), "9e107d9d372bb6826bd81d3542a419d6");

    // A larger file, read in many pieces, against JUCE's own digest of it.
    juce::MemoryBlock big (3 * 1024 * 1024 + 17);
    juce::Random random (99);
    random.fillBitsRandomly (big.getData(), big.getSize());
    const auto bigFile = writeFile ("big.bin", big);
    ZuJuceAsyncMD5 bigMd5 (bigFile);
    ASSERT_TRUE (waitUntil ([&] { return bigMd5.getNumJobs() == 0; }));
    EXPECT_EQ (bigMd5.getDigest(), juce::MD5 (big));
}

TEST (ZuJuceAsyncMD5Test, AMissingFileGivesNoJobAndAZeroDigest)
{
    ZuJuceAsyncMD5 md5 (juce::File (zu::test::temporaryRoot()).getChildFile ("no such file"));
    EXPECT_EQ (md5.getNumJobs(), 0);
    EXPECT_FALSE (md5.isThreadRunning());
    EXPECT_EQ (md5.getDigest().toHexString(), juce::String::repeatedString ("0", 32));

    md5.addJob (nullptr);
    EXPECT_EQ (md5.getNumJobs(), 0);
}

TEST (ZuJuceAsyncMD5Test, JobsAddedAtAnyMomentAllRunAndTheLastOneWins)
{
    ZuJuceAsyncMD5 md5 (juce::File {});

    // Each job is added the moment the previous one is done, when the worker
    // is about to find the queue empty and end: no job may be left behind.
    // Spinning, not sleeping, to add the next job within microseconds.
    const auto allJobsDone = [&md5] {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) zu::test::defaultWaitMs;
        while (md5.getNumJobs() != 0)
            if (juce::Time::getMillisecondCounter() > end)
                return false;
        return true;
    };

    auto next = streamOf ("job 0");
    for (int i = 0; i < 1000; ++i)
    {
        md5.addJob (std::move (next));
        next = streamOf ("job " + juce::String (i + 1));
        ASSERT_TRUE (allJobsDone()) << "job " << i << " was never run";
    }

    EXPECT_EQ (md5.getDigest(), juce::MD5 (juce::CharPointer_UTF8 ("job 999")));

    // Added together: both run, in order.
    md5.addJob (streamOf ("first"));
    md5.addJob (streamOf ("second"));
    ASSERT_TRUE (waitUntil ([&] { return md5.getNumJobs() == 0; }));
    EXPECT_EQ (md5.getDigest(), juce::MD5 (juce::CharPointer_UTF8 ("second")));
}

TEST (ZuJuceAsyncMD5Test, DestroyingStopsAJobThatIsStillReading)
{
    std::atomic<bool> started { false }, destroyed { false };
    auto md5 = std::make_unique<ZuJuceAsyncMD5> (juce::File {});
    md5->addJob (std::make_unique<SlowEndlessStream> (started, destroyed));
    md5->addJob (streamOf ("queued behind it"));
    ASSERT_TRUE (waitUntil ([&] { return started.load(); }));
    EXPECT_EQ (md5->getNumJobs(), 2);

    const auto start = std::chrono::steady_clock::now();
    md5.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (2));
    EXPECT_TRUE (destroyed.load()) << "the running job's stream is freed once, by its owner";
}

#include <core/log/ZuJuceLogThread.h>
#include <core/log/ZuJuceLogger.h>

#include "ZuTestEnvironment.h"
#include "ZuTestWait.h"

#include <zu_platform/ZuSystem.h>

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/resource.h>

namespace
{
using zu::test::waitUntil;

juce::String fileText (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.toString();
}

/** A log file in a folder that does not exist yet: every write fails until makeFolder(). */
struct UnwritableLog
{
    UnwritableLog()
        : folder (juce::File (zu::test::makeTemporaryFolder ("async-log")).getChildFile ("not-yet")),
          file (folder.getChildFile ("Log.txt"))
    {
    }

    /** Lets the next attempt succeed, and wakes the thread for it. */
    void makeFolder (const char* existingText = nullptr) const
    {
        ASSERT_TRUE (folder.createDirectory());
        if (existingText != nullptr)
        {
            ASSERT_TRUE (file.replaceWithText (existingText, false, false, nullptr));
        }
        ZuJuceLogThread::getInstance()->notify();
    }

    juce::File folder, file;
};

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
           + ((double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_usec) * 1.0e-6;
}
} // namespace

TEST (ZuJuceLoggerTest, OnePathIgnoringCaseIsOneLog)
{
    const auto folder = juce::File (zu::test::makeTemporaryFolder ("async-log"));
    const auto path = folder.getChildFile ("Shared.log").getFullPathName();

    auto first = std::make_unique<ZuJuceLogger>();
    ASSERT_TRUE (first->open (path));

    const int id = registerLog (path.toUpperCase());
    auto log = findLog (id);
    ASSERT_NE (log, nullptr);
    EXPECT_EQ (log->getPath(), path) << "kept as first registered";
    EXPECT_EQ (log->getRegistrations(), 2);
    unregisterLog (id);
    EXPECT_EQ (log->getRegistrations(), 1);

    auto second = std::make_unique<ZuJuceLogger>();
    ASSERT_TRUE (second->open (path.toUpperCase()));
    EXPECT_EQ (log->getRegistrations(), 2);

    const int otherId = registerLog (folder.getChildFile ("Other.log").getFullPathName());
    EXPECT_GT (otherId, id);
    unregisterLog (otherId);

    first->logMessage ("from the first");
    second->logMessage ("from the second");
    first.reset();
    EXPECT_EQ (log->getRegistrations(), 1);

    // Once both lines are written, a log nobody uses, registered now, is
    // dropped by a later pass: that pass kept the shared one.
    ASSERT_TRUE (waitUntil ([&] { return fileText (juce::File (path)) == "from the first\r\nfrom the second\r\n"; }));
    const int unusedId = registerLog (folder.getChildFile ("Unused.log").getFullPathName());
    unregisterLog (unusedId);
    ZuJuceLogThread::getInstance()->notify();
    ASSERT_TRUE (waitUntil ([&] { return findLog (unusedId) == nullptr; })) << "a pass of the thread";
    EXPECT_NE (findLog (id), nullptr) << "still used by the second logger";

    second.reset();
    log = nullptr;
    EXPECT_TRUE (waitUntil ([&] { return findLog (id) == nullptr; })) << "dropped once unused and written";
    EXPECT_EQ (fileText (juce::File (path)), "from the first\r\nfrom the second\r\n");
}

TEST (ZuJuceLoggerTest, LinesEndInCrLfWithoutDoubling)
{
    const auto file = juce::File (zu::test::makeTemporaryFolder ("async-log")).getChildFile ("Lines.log");
    ZuJuceLogger logger;
    ASSERT_TRUE (logger.open (file.getFullPathName()));

    logger.logMessage ("one\ntwo");
    logger.logMessage ("three\r\nfour");
    logger.logMessage (juce::String::fromUTF8 ("f\xc3\xbcnf"));

    const juce::String expected = juce::String ("one\r\ntwo\r\nthree\r\nfour\r\n") + juce::String::fromUTF8 ("f\xc3\xbcnf\r\n");
    EXPECT_TRUE (waitUntil ([&] { return fileText (file) == expected; })) << fileText (file);
    EXPECT_TRUE (logger.lastWriteSucceeded());
    EXPECT_TRUE (logger.hasContent());
}

TEST (ZuJuceLoggerTest, HeaderOnlyStartsANewOrEmptyFile)
{
    struct Case
    {
        const char* name;
        const char* existingText; // nullptr: no file when the write succeeds
        bool headerFirst;
        const char* expected;
    };

    // Each log cannot be written at first, so the lines wait and the first attempt fails.
    const Case cases[] = {
        { "new file", nullptr, true, "Header\r\nline\r\n" },
        { "empty file", "", true, "Header\r\nline\r\n" },
        { "file with text, after a failed write", "old\r\n", true, "old\r\nline\r\n" },
        { "header while a line waits", nullptr, false, "line\r\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UnwritableLog target;
        ZuJuceLogger logger;
        ASSERT_TRUE (logger.open (target.file.getFullPathName()));

        if (c.headerFirst)
        {
            logger.logHeader ("Header");
            logger.logMessage ("line");
        }
        else
        {
            logger.logMessage ("line");
            logger.logHeader ("Header");
        }

        ASSERT_TRUE (waitUntil ([&] { return ! logger.lastWriteSucceeded(); }));
        target.makeFolder (c.existingText);

        EXPECT_TRUE (waitUntil ([&] { return logger.lastWriteSucceeded(); }));
        EXPECT_EQ (fileText (target.file), juce::String (c.expected));
    }
}

TEST (ZuJuceLoggerTest, AFailingFileKeepsItsLinesWithoutSpinning)
{
    UnwritableLog target;
    ZuJuceLogger logger;
    ASSERT_TRUE (logger.open (target.file.getFullPathName()));

    for (auto* line : { "first", "second", "third" })
        logger.logMessage (line);

    ASSERT_TRUE (waitUntil ([&] { return ! logger.lastWriteSucceeded(); }));
    EXPECT_TRUE (logger.hasContent()) << "the lines wait";
    EXPECT_FALSE (target.file.exists());

    // A thread that retried at once would burn a core the whole time.
    // The time is what is measured here: CPU used over 600 ms of waiting.
    const double cpuBefore = processCpuSeconds();
    juce::Thread::sleep (600);
    EXPECT_LT (processCpuSeconds() - cpuBefore, 0.25);

    target.makeFolder();
    EXPECT_TRUE (waitUntil ([&] { return logger.lastWriteSucceeded(); }));
    EXPECT_EQ (fileText (target.file), "first\r\nsecond\r\nthird\r\n");
}

TEST (ZuJuceLoggerTest, StoppingEndsPromptlyAndReportsWhatWasLost)
{
    std::mutex capturedLock;
    juce::StringArray captured;
    auto previous = zu::platform::setDebugOutputCapture ([&] (const std::string& text) {
        const std::lock_guard<std::mutex> sl (capturedLock);
        captured.add (text);
    });

    UnwritableLog target;
    auto logger = std::make_unique<ZuJuceLogger>();
    ASSERT_TRUE (logger->open (target.file.getFullPathName()));
    logger->logMessage ("never written");
    ASSERT_TRUE (waitUntil ([&] { return ! logger->lastWriteSucceeded(); }));

    const auto start = std::chrono::steady_clock::now();
    delete ZuJuceLogThread::getInstance();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT (elapsed, std::chrono::milliseconds (1000));
    EXPECT_EQ (ZuJuceLogThread::getInstanceWithoutCreating(), nullptr);

    zu::platform::setDebugOutputCapture (previous);
    {
        const std::lock_guard<std::mutex> sl (capturedLock);
        EXPECT_TRUE (captured.contains ("Stopping logging thread..."));
        EXPECT_TRUE (captured.contains ("Logging thread complete"));
        EXPECT_TRUE (captured.contains ("Logging thread finished"));
        EXPECT_TRUE (captured.joinIntoString ("\n").contains ("ERROR: could not write 1 pending log line(s) to " + target.file.getFullPathName()));
    }

    // The old logger's log is gone with its thread; a new logger makes a new thread.
    EXPECT_FALSE (logger->hasContent());
    logger.reset();

    const auto file = juce::File (zu::test::makeTemporaryFolder ("async-log")).getChildFile ("After.log");
    ZuJuceLogger fresh;
    ASSERT_TRUE (fresh.open (file.getFullPathName()));
    fresh.logMessage ("after a restart");
    EXPECT_TRUE (waitUntil ([&] { return fileText (file) == "after a restart\r\n"; }));
}

TEST (ZuJuceLoggerTest, LoggerWithoutLogOrDisabled)
{
    ZuJuceLogger closed;
    EXPECT_FALSE (closed.lastWriteSucceeded());
    EXPECT_FALSE (closed.hasContent());
    closed.logMessage ("goes nowhere");
    EXPECT_TRUE (getLastWriteOk (987654)) << "an unknown id has no failed write";
    EXPECT_FALSE (hasLogContent (987654));

    const auto file = juce::File (zu::test::makeTemporaryFolder ("async-log")).getChildFile ("Switch.log");
    ZuJuceLogger logger;
    ASSERT_TRUE (logger.open (file.getFullPathName()));
    EXPECT_FALSE (logger.hasContent());

    const int id = registerLog (file.getFullPathName());
    logger.setMaxFileSize (4096);
    EXPECT_EQ (findLog (id)->getMaxSize(), 4096);
    unregisterLog (id);

    logger.setEnabled (0);
    logger.logMessage ("dropped");
    logger.setEnabled (1);
    logger.logMessage ("kept");
    EXPECT_TRUE (waitUntil ([&] { return fileText (file) == "kept\r\n"; })) << fileText (file);
}

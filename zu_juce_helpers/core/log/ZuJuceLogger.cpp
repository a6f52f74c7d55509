/*
 * A per-owner handle on the logging thread: it holds one log id (-1 for none) and an enable flag,
 * and forwards each call by that id to the free functions of ZuJuceLogThread.
 */
#include "core/log/ZuJuceLogger.h"
#include "core/log/ZuJuceLogThread.h"

ZuJuceLogger::~ZuJuceLogger()
{
    // exchange hands the id to exactly one caller, so it is released once.
    if (const int id = m_logId.exchange (-1); id != -1)
        unregisterLog (id);
}

void ZuJuceLogger::logMessage (const juce::String& message)
{
    if (const int id = m_logId.load(); id != -1 && m_enabled.load() != 0)
        postLogLine (id, message, false);
}

void ZuJuceLogger::logHeader (const juce::String& header)
{
    if (const int id = m_logId.load(); id != -1 && m_enabled.load() != 0)
        postLogLine (id, header, true);
}

void ZuJuceLogger::setMaxFileSize (juce::int64 bytes)
{
    if (const int id = m_logId.load(); id != -1)
        setLogMaxSize (id, bytes);
}

bool ZuJuceLogger::lastWriteSucceeded() const
{
    const int id = m_logId.load();
    return id != -1 && getLastWriteOk (id);
}

bool ZuJuceLogger::open (const juce::String& path)
{
    const int newId = registerLog (path);
    // Registers first and releases afterwards, so reopening the same path never lets the shared
    // entry's count reach zero in between.
    if (const int oldId = m_logId.exchange (newId); oldId != -1)
        unregisterLog (oldId);

    return newId != -1;
}

bool ZuJuceLogger::hasContent() const
{
    const int id = m_logId.load();
    return id != -1 && hasLogContent (id);
}

void ZuJuceLogger::setEnabled (int enabled)
{
    m_enabled = enabled;
}

#pragma once

#include "ZuTestEnvironment.h"
#include "ZuTestProcessor.h"

#include <core/presets/ZuJucePreset.h>
#include <core/presets/ZuPresetFolders.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zu::test
{

/** Collects every line written through JUCE's logger while it is installed. */
struct LogCapture : juce::Logger
{
    void logMessage (const juce::String& message) override { lines.add (message); }

    bool hasError() const
    {
        for (auto& line : lines)
            if (line.startsWith ("ERROR: "))
                return true;
        return false;
    }

    juce::StringArray lines;
};

/** Each test gets its own application data folder (so an empty preset root),
    a test processor on the heap and a capture of the log. */
class PresetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* previous = std::getenv ("XDG_CONFIG_HOME"))
            m_previousConfigHome = previous;

        m_configHome = makeTemporaryFolder ("presets");
        ::setenv ("XDG_CONFIG_HOME", m_configHome.c_str(), 1);

        processor = std::make_unique<ZuTestProcessor>();
        m_previousLogger = juce::Logger::getCurrentLogger();
        juce::Logger::setCurrentLogger (&log);
    }

    void TearDown() override
    {
        juce::Logger::setCurrentLogger (m_previousLogger);
        processor.reset();
        ::setenv ("XDG_CONFIG_HOME", m_previousConfigHome.c_str(), 1);
        getFactoryPresetFolders().clear();
    }

    juce::File configHome() const { return juce::File (juce::String (m_configHome)); }
    juce::File userRoot() const { return configHome().getChildFile ("Tovian Audio/Presets/ZuTest_1"); }

    /** A preset file written from the processor with Gain (id 5) at a value. */
    bool savePreset (const juce::String& folder, const juce::String& name, float gain)
    {
        processor->setParam (5, gain, true);
        auto preset = std::make_unique<ZuJucePreset> (processor.get(), folder, name);
        preset->captureFromProcessor();
        return preset->writeFile();
    }

    /** Writes raw text to a file, creating its folder. Written in place: a
        name at the file system's limit leaves no room for JUCE's temporary file. */
    static void writeText (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (0));
        ASSERT_TRUE (out.truncate().wasOk());
        ASSERT_TRUE (out.writeText (text, false, false, nullptr));
    }

    /** Every file and folder below a folder, hidden ones included, as relative paths. */
    static juce::StringArray listTree (const juce::File& folder)
    {
        juce::StringArray paths;
        for (auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
            paths.add (f.getRelativePathFrom (folder));
        paths.sort (false);
        return paths;
    }

    std::unique_ptr<ZuTestProcessor> processor;
    LogCapture log;

private:
    std::string m_configHome;
    std::string m_previousConfigHome;
    juce::Logger* m_previousLogger = nullptr;
};

} // namespace zu::test

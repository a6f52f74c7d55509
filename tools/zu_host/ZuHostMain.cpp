// zu_host: our headless VST3 host.
//
//   zu_host <bundle.vst3> [<bundle.vst3> ...]
//       loads the bundles into one process, runs a few blocks through each and
//       prints what it found.
//
//   zu_host --screenshots <folder> <bundle.vst3> [<bundle.vst3> ...]
//       opens each bundle's editor in a window (an X display is needed: run
//       under xvfb-run -a) and saves its picture as <folder>/<bundle name>.png.

#include "ZuEditorWindow.h"
#include "ZuPluginHost.h"
#include "ZuXlibSetup.h"

#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void describe (zu::host::HostedPlugin& plugin)
{
    auto& d = plugin.description;
    auto& p = *plugin.instance;
    std::cout << "plug-in:    " << d.name << "\n"
              << "vendor:     " << d.manufacturerName << "\n"
              << "version:    " << d.version << "\n"
              << "category:   " << d.category << (d.isInstrument ? " (instrument)" : " (effect)") << "\n"
              << "channels:   " << p.getTotalNumInputChannels() << " in, " << p.getTotalNumOutputChannels() << " out\n"
              << "latency:    " << p.getLatencySamples() << " samples\n"
              << "parameters: " << p.getParameters().size() << "\n";

    for (auto* param : p.getParameters())
        std::cout << "    " << param->getParameterIndex() << " " << param->getName (64) << " = " << param->getCurrentValueAsText() << "\n";

    // A 1 kHz sine at -6 dBFS through a few blocks.
    juce::AudioBuffer<float> buffer (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), blockSize);
    float peakIn = 0.0f, peakOut = 0.0f;
    for (int block = 0; block < 16; ++block)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (block * blockSize + i) / sampleRate));

        peakIn = juce::jmax (peakIn, buffer.getMagnitude (0, blockSize));
        zu::host::PluginHost::process (plugin, buffer);
        peakOut = juce::jmax (peakOut, buffer.getMagnitude (0, blockSize));
    }

    std::cout << "audio:      16 blocks of " << blockSize << " at " << sampleRate << " Hz, peak in " << peakIn << ", peak out " << peakOut << "\n"
              << "state:      " << zu::host::PluginHost::getState (plugin).getSize() << " bytes\n\n";
}

/** Each bundle's editor as the X server shows it, saved as PNG. @returns the failures. */
int saveScreenshots (const juce::File& folder, const juce::StringArray& bundles)
{
    if (! zu::host::EditorWindow::hasDisplay())
    {
        std::cout << "ERROR: no X display (run under xvfb-run -a)\n";
        return bundles.size();
    }

    if (! folder.createDirectory())
    {
        std::cout << "ERROR: cannot make " << folder.getFullPathName() << "\n";
        return bundles.size();
    }

    zu::host::PluginHost host;
    int failures = 0;
    for (const auto& path : bundles)
    {
        juce::String error;
        const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (path);
        auto plugin = host.load (bundle, sampleRate, blockSize, error);
        if (plugin == nullptr)
        {
            std::cout << "ERROR: " << bundle.getFileName() << ": " << error << "\n";
            ++failures;
            continue;
        }

        if (! plugin->instance->hasEditor())
        {
            std::cout << "no editor: " << bundle.getFileName() << " (nothing saved)\n";
            continue;
        }

        zu::host::EditorWindow window (*plugin->instance, bundle.getFileNameWithoutExtension());
        if (! window.isOpen())
        {
            std::cout << "ERROR: " << bundle.getFileName() << ": " << window.getError() << "\n";
            ++failures;
            continue;
        }

        // The editor draws its first frames on the host's message loop.
        const auto picture = window.grabWhenDrawn (10000);
        const auto file = folder.getChildFile (bundle.getFileNameWithoutExtension() + ".png");
        if (zu::host::EditorWindow::savePng (picture, file))
            std::cout << "screenshot: " << file.getFullPathName() << " (" << picture.getWidth() << " x " << picture.getHeight()
                      << (zu::host::EditorWindow::isNoOpenGlPicture (picture) ? ", drawn without OpenGL" : "") << ")\n";
        else
            ++failures;

        window.close();
        plugin->instance->releaseResources();
    }
    return failures;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || (juce::String (argv[1]) == "--screenshots" && argc < 4))
    {
        std::cerr << "usage: zu_host <bundle.vst3> [<bundle.vst3> ...]\n"
                  << "       zu_host --screenshots <folder> <bundle.vst3> [<bundle.vst3> ...]\n";
        return 2;
    }

    if (juce::String (argv[1]) == "--screenshots")
    {
        zu::host::prepareXlibForThreads();
        juce::ScopedJuceInitialiser_GUI juce;
        juce::StringArray bundles;
        for (int i = 3; i < argc; ++i)
            bundles.add (argv[i]);
        return saveScreenshots (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]), bundles) == 0 ? 0 : 1;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    zu::host::PluginHost host;
    std::vector<std::unique_ptr<zu::host::HostedPlugin>> loaded;
    int failures = 0;

    for (int i = 1; i < argc; ++i)
    {
        juce::String error;
        auto bundle = cwd.getChildFile (argv[i]);
        std::cout << "bundle:     " << bundle.getFullPathName() << "\n";

        if (auto plugin = host.load (bundle, sampleRate, blockSize, error))
        {
            describe (*plugin);
            loaded.push_back (std::move (plugin));
        }
        else
        {
            std::cout << "ERROR: " << error << "\n\n";
            ++failures;
        }
    }

    std::cout << loaded.size() << " plug-in(s) loaded in one process\n";
    for (auto& plugin : loaded)
        plugin->instance->releaseResources();

    loaded.clear();
    return failures == 0 ? 0 : 1;
}

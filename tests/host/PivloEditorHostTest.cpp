// Pivlo64's editor as a user meets it in a host: the bundle loaded by our
// host, its editor in a window of the host (EditorWindow), its picture read
// back from the X server and saved under the build folder, the mouse and
// keyboard synthesised on the X server (EditorInput). The stand-in hub is
// installed where the plug-in looks for it; receivers of the test's own link
// to it. After each action the host runs its message loop, rendering no
// audio, until the effect shows.

#include "ZuEditorInput.h"
#include "ZuEditorWindow.h"
#include "ZuPluginHost.h"
#include "ZuTextEditorTyping.h"

#include <VornHubTestSupport.h>
#include <ZuPictureProbes.h>
#include <ZuTestEnvironment.h>

#include <gtest/gtest.h>

using namespace zu::test;
using zu::host::EditorInput;
using zu::host::EditorWindow;
using zu::host::PluginHost;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int latency = 4096;
const juce::File screenshots (ZU_SCREENSHOT_DIR);

// Editor coordinates of what the tests touch.
const juce::Point<int> audioThruCentre { 73, 74 };
const juce::Point<int> nameFieldCentre { 225, 21 };
const juce::Point<int> aboutHotspotCentre { 225, 84 };
const juce::Rectangle<int> captionArea { 320, 65, 110, 20 };
const juce::Rectangle<int> noticeTriggerArea { 275, 14, 12, 12 };
const juce::Rectangle<int> logoArea { 180, 66, 90, 26 };

// Away from where other GUI suites open their windows (top left) on the
// shared display: a window over ours would take our clicks and hide it from grabs.
const juce::Point<int> windowPosition { 700, 600 };

bool hasOrange (const juce::Image& picture, juce::Rectangle<int> area)
{
    return findPixel (picture, area, isOrange).has_value();
}

bool isPanelColour (juce::Colour c)
{
    // 0xe6282828 over the dimmed background: within a few steps of 0x28.
    return isNear (c, 0x282828, 16);
}

/** How bright the greenest pixel of an area is (a lit bar segment is green). */
int greenestOf (const juce::Image& picture, juce::Rectangle<int> area)
{
    int best = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = picture.getPixelAt (x, y);
            best = std::max (best, c.getGreen() - std::max (c.getRed(), c.getBlue()));
        }
    return best;
}

/** Counts the host-side gestures and value changes of one parameter. */
struct ParameterWatch : juce::AudioProcessorParameter::Listener
{
    explicit ParameterWatch (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterWatch() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    std::atomic<int> changes { 0 }, begins { 0 }, ends { 0 };
};

class PivloEditorHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (EditorWindow::hasDisplay()) << "needs an X display: run under xvfb-run -a";
    }

    /** The stand-in hub in the process's common-files folder, and the receivers' hub. */
    void installHubAndReceivers()
    {
        exports = std::make_unique<HubTestExports> (installTestHub());
        ASSERT_TRUE (exports->isComplete());
        brixel.connect (vorncom::maxChannels);
        other.connect (vorncom::maxChannels);
        ASSERT_NE (brixel.getHub(), nullptr);
    }

    std::unique_ptr<zu::host::HostedPlugin> load()
    {
        juce::String error;
        auto plugin = host.load (juce::File (ZU_PIVLO_BUNDLE), sampleRate, blockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    /** The newest publisher on the hub: the instance just loaded. */
    int32_t findPivlo()
    {
        int32_t found = vorncom::invalidId;
        for (auto id : connectionIdsOf (*brixel.getHub()))
        {
            vorncom::VornConnectionInfo info;
            brixel.getHub()->getConnectionInfo (&info, id);
            if (info.valid != 0 && info.magic == vorncom::publisherMagic)
                found = std::max (found, id);
        }
        return found;
    }

    /** Grabs until the condition holds on the picture (the message loop runs meanwhile). */
    static juce::Image grabUntil (EditorWindow& window, std::function<bool (const juce::Image&)> condition, int timeoutMs = 10000)
    {
        auto picture = window.grabWhenDrawn (timeoutMs);
        PluginHost::waitUntil ([&] { picture = window.grab(); return picture.isValid() && condition (picture); }, timeoutMs);
        return picture;
    }

    static void save (const juce::Image& picture, const juce::String& name)
    {
        EXPECT_TRUE (EditorWindow::savePng (picture, screenshots.getChildFile (name + ".png")));
    }

    /** The plug-in's editor in a window, and its first picture with the background drawn. */
    static std::unique_ptr<EditorWindow> openEditor (zu::host::HostedPlugin& plugin, juce::Image* firstPicture = nullptr)
    {
        auto window = std::make_unique<EditorWindow> (*plugin.instance, "Pivlo64", windowPosition);
        EXPECT_TRUE (window->isOpen()) << window->getError();
        if (window->isOpen())
        {
            const auto picture = grabUntil (*window, [] (const juce::Image& p) { return hasOrange (p, logoArea); });
            if (firstPicture != nullptr)
                *firstPicture = picture;
        }
        return window;
    }

    static EditorInput inputFor (EditorWindow& window)
    {
        return EditorInput ([&window] { return window.getEditor()->getScreenPosition(); });
    }

    PluginHost host;
    std::unique_ptr<HubTestExports> exports;
    FakeVornInstance brixel { vorncom::receiverMagic, "Brixel" };
    FakeVornInstance other { vorncom::receiverMagic, "Other" };
};
} // namespace

TEST_F (PivloEditorHostTest, LinkStatesAndTheAboutBox)
{
    installHubAndReceivers();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto pivloId = findPivlo();
    ASSERT_NE (pivloId, vorncom::invalidId);

    juce::Image unlinked;
    auto opened = openEditor (*plugin, &unlinked);
    ASSERT_TRUE (opened->isOpen());
    auto& window = *opened;
    EXPECT_EQ (unlinked.getBounds(), juce::Rectangle<int> (0, 0, 450, 117));
    EXPECT_FALSE (hasOrange (unlinked, noticeTriggerArea)) << "no (?) with a hub";
    save (unlinked, "pivlo-host-not-linked");

    ASSERT_TRUE (brixel.getHub()->link (brixel.getUniqueId(), pivloId));
    const auto linked = grabUntil (window, [&] (const juce::Image& p) { return areasDiffer (unlinked, p, captionArea); });
    EXPECT_TRUE (areasDiffer (unlinked, linked, captionArea)) << "the caption names the receiver";
    save (linked, "pivlo-host-linked");

    ASSERT_TRUE (brixel.getHub()->link (other.getUniqueId(), pivloId));
    const auto multiple = grabUntil (window, [&] (const juce::Image& p) { return areasDiffer (linked, p, captionArea); });
    EXPECT_TRUE (areasDiffer (linked, multiple, captionArea)) << "\"Multiple\"";
    EXPECT_TRUE (areasDiffer (unlinked, multiple, captionArea));
    save (multiple, "pivlo-host-multiple");

    const auto probe = findPixel (unlinked, logoArea, isOrange);
    ASSERT_TRUE (probe.has_value());
    auto input = inputFor (window);
    ASSERT_TRUE (input.isAvailable());
    input.click (aboutHotspotCentre);
    const auto about = grabUntil (window, [&] (const juce::Image& p) { return isPanelColour (p.getPixelAt (probe->x, probe->y)); });
    EXPECT_TRUE (isPanelColour (about.getPixelAt (probe->x, probe->y))) << about.getPixelAt (probe->x, probe->y).toDisplayString (true);
    save (about, "pivlo-host-about");

    window.close();
    brixel.getHub()->unlink (brixel.getUniqueId(), pivloId);
    brixel.getHub()->unlink (other.getUniqueId(), pivloId);
}

TEST_F (PivloEditorHostTest, AudioThruClickIsOneGestureAndTheDelayedInputFromTheNextBlock)
{
    installHubAndReceivers();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    auto* audioThru = PluginHost::findParameter (*plugin, "Audio Thru");
    ASSERT_NE (audioThru, nullptr);
    ASSERT_EQ (audioThru->getValue(), 0.0f);

    // Enough blocks that the delay line holds what the output will replay.
    juce::Random random (7);
    std::vector<float> played; // channel 0, every input sample in order
    auto playBlock = [&] {
        juce::AudioBuffer<float> block (2, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            const float v = random.nextFloat() * 2.0f - 1.0f;
            block.setSample (0, i, v);
            block.setSample (1, i, -v);
            played.push_back (v);
        }
        PluginHost::process (*plugin, block);
        return block;
    };
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ (playBlock().getMagnitude (0, blockSize), 0.0f) << "muted while Audio Thru is off";

    juce::Image before;
    auto opened = openEditor (*plugin, &before);
    ASSERT_TRUE (opened->isOpen());
    auto& window = *opened;
    save (before, "pivlo-host-audio-thru-off");

    ParameterWatch watch (*audioThru);
    auto input = inputFor (window);
    input.click (audioThruCentre);
    ASSERT_TRUE (PluginHost::waitUntil ([&] { return audioThru->getValue() == 1.0f && watch.ends.load() >= 1; }, 10000))
        << "value " << audioThru->getValue() << ", gestures " << watch.begins.load() << "/" << watch.ends.load();
    EXPECT_EQ (watch.begins.load(), 1) << "one host gesture";
    EXPECT_EQ (watch.ends.load(), 1);
    EXPECT_EQ (PluginHost::getParameterText (*plugin, "Audio Thru"), "On");

    const auto after = grabUntil (window, [&] (const juce::Image& p) { return areasDiffer (before, p, { 67, 68, 13, 13 }); });
    EXPECT_TRUE (areasDiffer (before, after, { 67, 68, 13, 13 })) << "the toggle shows the filled frame";
    save (after, "pivlo-host-audio-thru-on");

    // The next block carries the input of 4096 samples before, sample for sample.
    const auto start = (int) played.size();
    const auto out = playBlock();
    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (out.getSample (0, i), played[(size_t) (start + i - latency)]) << "sample " << i;
}

TEST_F (PivloEditorHostTest, ATypedNameReachesTheHubsRecord)
{
    installHubAndReceivers();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto pivloId = findPivlo();
    ASSERT_NE (pivloId, vorncom::invalidId);

    auto opened = openEditor (*plugin);
    ASSERT_TRUE (opened->isOpen());
    auto& window = *opened;

    auto input = inputFor (window);
    ASSERT_TRUE (zu::test::typeIntoTextEditor (
        input, [&] { input.click (nameFieldCentre); }, "Stage Left 2", 20));

    auto recordName = [&] {
        vorncom::VornConnectionInfo info;
        brixel.getHub()->getConnectionInfo (&info, pivloId);
        return std::string (info.name);
    };
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return recordName() == "Stage Left 2"; }, 10000)) << "the hub holds \"" << recordName() << "\"";
    save (window.grab(), "pivlo-host-named");
}

TEST_F (PivloEditorHostTest, ALoudChannelLightsItsBarASilentOneStaysUnlit)
{
    installHubAndReceivers();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    juce::Image quiet;
    auto opened = openEditor (*plugin, &quiet);
    ASSERT_TRUE (opened->isOpen());
    auto& window = *opened;

    // Stereo: bar 0 at x 158, bar 1 at x 175, both 15 wide, at y 45, 6 high.
    const juce::Rectangle<int> bar0 { 158, 45, 15, 6 }, bar1 { 175, 45, 15, 6 };
    auto playLoudLeft = [&] {
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        for (int i = 0; i < blockSize; ++i)
            block.setSample (0, i, (i % 2 == 0) ? 0.9f : -0.9f);
        PluginHost::process (*plugin, block);
    };

    const auto litBefore = greenestOf (quiet, bar0);
    juce::Image loud;
    const bool lit = PluginHost::waitUntil ([&] {
        playLoudLeft();
        loud = window.grab();
        return greenestOf (loud, bar0) > litBefore + 40;
    },
                                            5000);
    EXPECT_TRUE (lit) << "bar 0 lights: " << greenestOf (loud, bar0) << " against " << litBefore;
    EXPECT_LE (greenestOf (loud, bar1), greenestOf (quiet, bar1) + 5) << "bar 1 stays unlit";
    save (loud, "pivlo-host-meters");
}

TEST_F (PivloEditorHostTest, AfterTheEditorClosesTheGainStillFollowsTheHub)
{
    installHubAndReceivers();
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto pivloId = findPivlo();
    ASSERT_NE (pivloId, vorncom::invalidId);

    ASSERT_TRUE (openEditor (*plugin)->isOpen()); // open, drawn, closed again

    // The plug-in's timers are its own again: the hub's gain reaches the parameter.
    brixel.getHub()->setConnectionGain (pivloId, 0.7f);
    auto* gain = PluginHost::findParameter (*plugin, "Audio Gain");
    ASSERT_NE (gain, nullptr);
    EXPECT_TRUE (PluginHost::waitUntil ([&] { return std::abs (gain->getValue() - 0.7f) < 1.0e-6f; }, 5000)) << gain->getValue();
}

TEST_F (PivloEditorHostTest, WithoutAHubTheNoticeOpensAndTheTriggerShows)
{
    ScopedCommonFilesFolder empty (makeTemporaryFolder ("pivlo-no-hub"));
    juce::String error;
    auto plugin = host.load (juce::File (ZU_PIVLO_BUNDLE), sampleRate, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    EditorWindow window (*plugin->instance, "Pivlo64", windowPosition);
    ASSERT_TRUE (window.isOpen()) << window.getError();
    const auto notice = grabUntil (window, [] (const juce::Image& p) { return isPanelColour (p.getPixelAt (120, 112)); });
    EXPECT_TRUE (isPanelColour (notice.getPixelAt (120, 112))) << notice.getPixelAt (120, 112).toDisplayString (true);
    save (notice, "pivlo-host-notice");

    // A click on the dimmed editor beside the panel closes it; the (?) stays.
    auto input = inputFor (window);
    input.click ({ 40, 100 });
    const auto closed = grabUntil (window, [] (const juce::Image& p) { return hasOrange (p, noticeTriggerArea) && hasOrange (p, logoArea); });
    EXPECT_TRUE (hasOrange (closed, noticeTriggerArea)) << "the (?) trigger";
    save (closed, "pivlo-host-invalid");
}

#include "ZuDemoSession.h"

#include "ZuEditorInput.h"
#include "ZuEditorWindow.h"
#include "ZuHubMonitor.h"
#include "ZuMusicSignal.h"
#include "ZuSession.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

namespace zu::demo
{
using zu::host::EditorInput;
using zu::host::EditorWindow;
using zu::host::HostedPlugin;
using zu::host::HubConnection;
using zu::host::HubMonitor;
using zu::host::MusicSignal;
using zu::host::PluginHost;
using zu::host::Session;
using zu::host::Track;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;
constexpr int latency = 4096; // both products delay what they play by this much
constexpr int waitMs = 3000; // for what the plug-ins' timers do (they tick every 50 ms)
constexpr int numVotes = 4;

// The host's names of the parameters the demo moves.
const char* const audioThruName = "Audio Thru";
const char* const audioGainName = "Audio Gain";
const char* const toggleABName = "Toggle A and B";

// Brixel64's editor, at editor coordinates from its grid: A and X share the
// left cell, B and Y the right one; Start Test, Reveal and Resume sit under
// the left one, Cancel and End under the right one.
namespace screen
{
const juce::Point<int> windowPosition { 40, 40 };
const juce::Point<int> leftButton { 113, 123 }, rightButton { 422, 123 };
const juce::Point<int> lowerLeftButton { 113, 215 }, lowerRightButton { 422, 215 };
const juce::Point<int> chooseButton { 267, 122 };
const juce::Point<int> away { 20, 255 }; // hovered buttons are drawn lighter
const juce::Point<int> leftProbe { 50, 95 }, rightProbe { 360, 95 };
const juce::Point<int> lowerLeftProbe { 70, 200 }, chooseProbe { 228, 106 };
const juce::Point<int> endProbe { 380, 230 }; // in End (reveal screen), beside the trim (normal screen)
const juce::Point<int> trimProbe { 396, 196 }; // inside the trim's black box (normal screen)
const juce::Rectangle<int> nameArea { 40, 31, 146, 29 }; // "Test in progress" stands there during a test
const juce::Rectangle<int> voteCountArea { 222, 29, 92, 33 };
constexpr juce::uint32 lit = 0xe3d23c, unlit = 0x808080, black = 0x000000;
// Under the pointer, a button that takes clicks is drawn lighter; a dimmed one is not.
constexpr juce::uint32 litHovered = 0xe8db63, unlitHovered = 0x999999;

bool isColour (const juce::Image& p, juce::Point<int> at, juce::uint32 rgb)
{
    const auto c = p.getPixelAt (at.x, at.y);
    const auto e = juce::Colour (rgb);
    return std::abs (c.getRed() - e.getRed()) <= 2 && std::abs (c.getGreen() - e.getGreen()) <= 2 && std::abs (c.getBlue() - e.getBlue()) <= 2;
}

bool differ (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    if (! a.isValid() || ! b.isValid())
        return true;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}

/** The letter or source that is lit: 'L' (A or X), 'R' (B or Y), or 0 while neither is. */
char litSide (const juce::Image& p)
{
    const bool left = isColour (p, leftProbe, lit), right = isColour (p, rightProbe, lit);
    return left == right ? 0 : (left ? 'L' : 'R');
}
} // namespace screen

std::string seconds (double s)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision (3) << std::setw (7) << s << " s";
    return text.str();
}

std::string decibels (double db)
{
    std::ostringstream text;
    text << std::showpos << std::fixed << std::setprecision (1) << db << " dB";
    return text.str();
}

/** The linear trim Brixel64 applies to B for a Pivlo64 gain value (0..1 = -10..+10 dB). */
float trimForGain (float gain)
{
    const float db = (gain - 0.5f) * 2.0f * 10.0f;
    return (float) std::exp (std::log (10.0) / 20.0 * (double) db);
}

std::string describeConnection (const HubConnection& c)
{
    std::ostringstream text;
    text << "\"" << c.name << "\" (id " << c.id << ", "
         << (c.magic == vorncom::publisherMagic ? "Pivlo64" : c.magic == vorncom::receiverMagic ? "Brixel64"
                                                                                                : "other")
         << ", " << c.channels << " ch)";
    return text.str();
}

/** A stretch of a track's output that should be an input heard 4096 samples
    later, times a gain, and how far it was from that. */
struct Check
{
    std::string what;
    const Track* track;
    juce::int64 first, end; // session positions
    const MusicSignal* signal;
    float gain;
    double maxDeviation = 0.0;
    juce::int64 samplesCompared = 0;

    void compare (juce::int64 position)
    {
        const auto& output = track->getOutput();
        for (int i = 0; i < output.getNumSamples(); ++i)
        {
            const auto t = position + i;
            if (t < first || t >= end)
                continue;

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const float expected = gain * signal->getSample (ch, t - latency);
                maxDeviation = juce::jmax (maxDeviation, (double) std::abs (output.getSample (ch, i) - expected));
            }
            ++samplesCompared;
        }
    }
};

/** What a listener hears of a track's output over a stretch: its level (RMS of
    both channels, dB full scale) and its brightness, as the RMS frequency (the
    power-weighted mean frequency, from the RMS of the first difference). */
struct Impression
{
    double sumOfSquares = 0.0, sumOfSquaredSteps = 0.0;
    juce::int64 numSamples = 0;
    float previous[numChannels] = {};

    void add (const juce::AudioBuffer<float>& block)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const double x = block.getSample (ch, i), step = x - previous[ch];
                sumOfSquares += x * x;
                if (numSamples > 0)
                    sumOfSquaredSteps += step * step;
                previous[ch] = (float) x;
            }
        numSamples += block.getNumSamples();
    }

    double level() const
    {
        return sumOfSquares > 0.0 ? 10.0 * std::log10 (sumOfSquares / (double) (numChannels * numSamples)) : -std::numeric_limits<double>::infinity();
    }

    double brightness() const
    {
        // A sine of frequency f steps by 2 sin (pi f / rate) times its RMS.
        const double ratio = sumOfSquares > 0.0 ? std::sqrt (sumOfSquaredSteps / sumOfSquares) : 0.0;
        return sampleRate / juce::MathConstants<double>::pi * std::asin (juce::jmin (1.0, ratio / 2.0));
    }

    std::string describe() const
    {
        std::ostringstream text;
        text << std::fixed << std::setprecision (1) << level() << " dBFS, " << std::setprecision (0) << brightness() << " Hz";
        return text.str();
    }
};

//==============================================================================
/** One run of the demo, a member function per scene, in the order of the
    sections it prints: set-up, playing, the blind test, checks, files.

    The editor window is declared after the session and the plug-ins, so that
    it goes first, on every way out.
*/
class DemoRun
{
public:
    DemoRun (const juce::File& outputFolder, std::ostream& out)
        : m_out (out), m_outputFolder (outputFolder)
    {
    }

    bool isHubConnected()
    {
        m_out << "hub      " << HubMonitor::getLibraryPath() << (m_hub.isConnected() ? "" : "  NOT FOUND") << "\n";
        if (! m_hub.isConnected())
            return fail ("the hub library is not installed where the plug-ins look for it");
        return true;
    }

    //==============================================================================
    // "set-up": before the transport starts, Pivlo64 first, then the Brixel64s, which link to it.
    bool setUp (const juce::File& pivloBundle, const juce::File& brixelBundle)
    {
        m_pivlo = load (pivloBundle);
        if (m_pivlo == nullptr)
            return false;

        m_out << "\nset-up\n";
        return setPivloGain() && loadLinkedBrixels (brixelBundle) && openBlindTestEditor();
    }

    bool startTracks()
    {
        m_out << "  latency  Pivlo64 " << m_pivlo->instance->getLatencySamples() << ", Brixel64 " << m_brixel->instance->getLatencySamples()
              << ", Brixel64 (track 3) " << m_blind->instance->getLatencySamples() << " samples\n";

        auto source = [] (const MusicSignal& signal) { return [&signal] (auto& b, auto p) { signal.render (b, p); }; };
        m_pivloTrack = &m_session.addTrack ("Pivlo64", std::move (m_pivlo), source (m_pivloSignal));
        m_brixelTrack = &m_session.addTrack ("Brixel64", std::move (m_brixel), source (m_brixelSignal));
        m_blindTrack = &m_session.addTrack ("Brixel64 (track 3)", std::move (m_blind), source (m_brixelSignal));

        juce::String error;
        if (! m_pivloTrack->recordTo (m_outputFolder.getChildFile ("pivlo-in.wav"), m_outputFolder.getChildFile ("pivlo-out.wav"), sampleRate, error)
            || ! m_brixelTrack->recordTo (m_outputFolder.getChildFile ("brixel-in.wav"), m_outputFolder.getChildFile ("brixel-out.wav"), sampleRate, error)
            || ! m_blindTrack->recordTo ({}, m_outputFolder.getChildFile ("brixel-blind-test-out.wav"), sampleRate, error))
            return fail (error);
        return true;
    }

    //==============================================================================
    // "playing (real time)": track 2 moved from A to B and back through the host's parameter.
    void playAB()
    {
        m_out << "\nplaying (real time)\n";
        m_out << "  " << secondsAt (0) << "  both Brixel64s play A (their own tracks); the first " << latency << " samples are their latency\n";
        expect (*m_brixelTrack, false, latency);
        expect (*m_blindTrack, false, latency);
        m_session.setRealTime (true);
        renderFor (2.0);
        select (true, "Brixel64: A -> B, Pivlo64's track, trimmed " + decibels ((pivloGain - 0.5) * 20.0) + " (40 ms crossfade)");
        renderFor (2.0);
        select (false, "Brixel64: B -> A");
        renderFor (2.0);
    }

    //==============================================================================
    // "blind test on track 3", clicked in its editor. After each click the
    // host runs its message loop, rendering nothing, until the effect shows
    // (on screen or at the host's "Toggle A and B"), so the plug-in has it
    // before the next block; the real-time clock then starts again from there.
    bool blindTest()
    {
        m_out << "\nblind test on track 3 (Brixel64's editor); the listener prefers the brighter of X and Y\n"
              << "  (level and RMS frequency of what it hears; the hidden source in brackets is read from the host's \""
              << toggleABName << "\", which the listener does not look at)\n";

        if (! startTest())
            return false;
        for (int vote = 1; vote <= numVotes; ++vote)
            if (! castVote (vote))
                return false;
        if (! reveal() || ! endTest())
            return false;

        m_window->close();
        m_endSeconds = m_session.getSeconds();
        stopChecking (*m_brixelTrack);
        stopChecking (*m_blindTrack);
        return true;
    }

    //==============================================================================
    // "checks": each Brixel64's output against the input it plays.
    bool printChecks()
    {
        m_out << "\nchecks (each Brixel64's output, sample by sample, against the input it plays, " << latency << " samples earlier)\n";
        bool allExact = true;
        for (auto& check : m_checks)
        {
            const bool exact = check.maxDeviation <= 1.0e-6;
            allExact = allExact && exact && check.samplesCompared > 0;
            m_out << "  " << secondsAt (check.first) << " .. " << secondsAt (check.end) << "  " << check.what << ": "
                  << check.samplesCompared << " samples, largest difference " << check.maxDeviation << (exact ? "  ok" : "  MISMATCH") << "\n";
        }
        return allExact;
    }

    // "files": the recordings the session left.
    void listFiles()
    {
        m_out << "\nfiles (" << juce::String (m_endSeconds, 1) << " s each, 32-bit float WAV)\n";
        for (auto* track : { m_pivloTrack, m_brixelTrack, m_blindTrack })
            for (auto* recorder : { &track->getInputRecorder(), &track->getOutputRecorder() })
                if (recorder->isOpen())
                    m_out << "  " << recorder->getFile().getFullPathName() << "\n";
    }

private:
    static constexpr float pivloGain = 0.8f;
    static constexpr juce::int64 crossfadeLength = (juce::int64) sampleRate * 40 / 1000;
    static constexpr auto open = std::numeric_limits<juce::int64>::max();

    bool fail (const juce::String& what)
    {
        m_out << "ERROR: " << what << "\n";
        return false;
    }

    static std::string secondsAt (juce::int64 position) { return seconds ((double) position / sampleRate); }
    std::string now() const { return secondsAt (m_session.getPosition()); }

    std::unique_ptr<HostedPlugin> load (const juce::File& bundle)
    {
        juce::String error;
        auto plugin = m_host.load (bundle, sampleRate, blockSize, error, numChannels);
        if (plugin == nullptr)
            fail (error);
        else
            m_out << "loaded   " << plugin->description.name << " " << plugin->description.version << " from " << bundle.getFullPathName() << "\n";
        return plugin;
    }

    //==============================================================================
    // Set-up steps.
    bool setPivloGain()
    {
        m_out << "  Pivlo64  " << audioThruName << " = " << PluginHost::getParameterText (*m_pivlo, audioThruName)
              << " (its own output is silent; its audio goes to the hub)\n";

        const auto gainBefore = PluginHost::getParameterText (*m_pivlo, audioGainName);
        if (! PluginHost::setParameter (*m_pivlo, audioGainName, pivloGain))
            return fail (juce::String ("Pivlo64 has no parameter \"") + audioGainName + "\"");
        m_out << "  Pivlo64  " << audioGainName << " " << gainBefore << " -> " << PluginHost::getParameterText (*m_pivlo, audioGainName)
              << " (the trim that a Brixel64 linked to it applies to B: " << decibels ((pivloGain - 0.5) * 20.0) << ")\n";

        const bool handedOver = PluginHost::waitUntil ([&] {
            auto list = m_hub.getConnections (vorncom::publisherMagic);
            return ! list.empty() && std::abs (list.front().gain - pivloGain) < 1.0e-6f;
        },
                                                       waitMs);
        return handedOver || fail ("Pivlo64 did not hand its gain to the hub");
    }

    /** A receiver on the hub (other than the one with id `otherThan`) once it
        is linked; none if none is within waitMs. */
    std::optional<HubConnection> waitForLinkedReceiver (int32_t otherThan = vorncom::invalidId)
    {
        std::optional<HubConnection> linked;
        PluginHost::waitUntil ([&] {
            for (auto& c : m_hub.getConnections (vorncom::receiverMagic))
                if (c.id != otherThan && ! c.links.empty())
                    linked = c;
            return linked.has_value();
        },
                               waitMs);
        return linked;
    }

    bool loadLinkedBrixels (const juce::File& brixelBundle)
    {
        // Brixel64 links by itself at a tick of its timer, often while it is still being loaded.
        const auto linkStart = juce::Time::getMillisecondCounterHiRes();
        m_brixel = load (brixelBundle);
        if (m_brixel == nullptr)
            return false;

        const auto brixelLink = waitForLinkedReceiver();
        if (! brixelLink)
            return fail ("Brixel64 did not link to Pivlo64 within " + juce::String (waitMs) + " ms");

        const auto peer = m_hub.getConnection (brixelLink->links.front());
        const auto peerText = peer ? describeConnection (*peer) : std::string ("?");
        m_out << "  hub      link made within " << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - linkStart) << " ms of loading Brixel64: "
              << describeConnection (*brixelLink) << " <-> " << peerText << "\n";

        // The second Brixel64, for the blind test.
        m_blind = load (brixelBundle);
        if (m_blind == nullptr)
            return false;

        const auto blindLink = waitForLinkedReceiver (brixelLink->id);
        if (! blindLink)
            return fail ("the second Brixel64 did not link to Pivlo64 within " + juce::String (waitMs) + " ms");
        m_out << "  hub      link made: " << describeConnection (*blindLink) << " <-> " << peerText << "\n";
        return true;
    }

    // The second Brixel64's editor in a window of the host, where the listener clicks.
    bool openBlindTestEditor()
    {
        m_window = std::make_unique<EditorWindow> (*m_blind->instance, "Brixel64 (track 3)", screen::windowPosition);
        if (! m_window->isOpen())
            return fail ("Brixel64's editor: " + m_window->getError());

        m_input = std::make_unique<EditorInput> ([this] { return m_window->getEditor()->getScreenPosition(); });
        if (! m_input->isAvailable())
            return fail ("no X display with the XTest extension for the listener's clicks");

        m_input->moveTo (screen::away);
        const auto opened = m_window->grabWhenDrawn (10000);
        m_out << "  Brixel64 (track 3) editor open, " << opened.getWidth() << " x " << opened.getHeight() << " pixels\n";

        for (auto& c : m_hub.getConnections())
            m_out << "  hub      connection " << describeConnection (c) << "\n";

        // A plug-in reports its latency when it is prepared; the host hears of it on its message loop.
        PluginHost::waitUntil ([&] { return m_pivlo->instance->getLatencySamples() > 0 && m_brixel->instance->getLatencySamples() > 0; }, waitMs);
        return true;
    }

    //==============================================================================
    // Rendering, and each track's output checked wherever one source plays on its own.
    void stopChecking (const Track& track)
    {
        for (auto& check : m_checks)
            if (check.track == &track && check.end == open)
                check.end = m_session.getPosition();
    }

    void expect (const Track& track, bool b, juce::int64 first)
    {
        static const std::string aText = "A: its own input";
        const auto bText = "B: Pivlo64's input x " + std::to_string (m_trim);
        stopChecking (track);
        m_checks.push_back ({ track.getName().toStdString() + ", " + (b ? bText : aText), &track, first, open, b ? &m_pivloSignal : &m_brixelSignal, b ? m_trim : 1.0f });
    }

    void renderBlock()
    {
        const auto position = m_session.getPosition();
        m_session.renderBlock();
        for (auto& check : m_checks)
            check.compare (position);
    }

    void renderFor (double s, const std::function<void()>& afterBlock = {})
    {
        for (const auto end = m_session.getSeconds() + s; m_session.getSeconds() < end;)
        {
            renderBlock();
            if (afterBlock)
                afterBlock();
        }
    }

    // The host's new value reaches the plug-in with the next block, where the crossfade starts.
    void select (bool b, const std::string& what)
    {
        PluginHost::setParameter (m_brixelTrack->getPlugin(), toggleABName, b ? 1.0f : 0.0f);
        m_out << "  " << now() << "  " << what << "\n";
        expect (*m_brixelTrack, b, m_session.getPosition() + crossfadeLength);
    }

    //==============================================================================
    // The listener at the blind-test editor.
    bool playsB() { return PluginHost::getParameter (m_blindTrack->getPlugin(), toggleABName) != 0.0f; }

    bool settle (const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        const bool happened = PluginHost::waitUntil (condition, timeoutMs);
        m_session.setRealTime (true);
        return happened;
    }

    juce::Image grab() { return m_window->grab(); }

    juce::Image grabUntil (const std::function<bool (const juce::Image&)>& condition, int timeoutMs = 10000)
    {
        auto picture = grab();
        settle ([&] { picture = grab(); return picture.isValid() && condition (picture); }, timeoutMs);
        return picture;
    }

    // As a listener clicks: the pointer on the button until it shows that it
    // takes the click (drawn hovered; the test buttons are dimmed until the
    // editor has seen the link, Choose and X/Y while a vote's fade runs).
    bool clickWhenReady (juce::Point<int> at, juce::Point<int> probe)
    {
        m_input->moveTo (at);
        auto ready = [&] (const juce::Image& p) { return screen::isColour (p, probe, screen::unlitHovered) || screen::isColour (p, probe, screen::litHovered); };
        if (! ready (grabUntil (ready)))
        {
            m_input->moveTo (screen::away);
            return false;
        }
        m_input->click (at);
        m_input->moveTo (screen::away);
        return true;
    }

    void saveScreen (const juce::Image& picture, const juce::String& name)
    {
        const auto file = m_outputFolder.getChildFile (name);
        if (EditorWindow::savePng (picture, file))
            m_out << "  " << now() << "          screenshot " << file.getFullPathName() << "\n";
    }

    static const char* hidden (bool b) { return b ? "B (Pivlo64's track)" : "A (its own track)"; }
    static char letter (char side) { return side == 'L' ? 'X' : 'Y'; }

    // Listening to what plays, and checking that it is exactly that source.
    Impression listen (double s)
    {
        expect (*m_blindTrack, playsB(), m_session.getPosition());
        Impression impression;
        renderFor (s, [&] { impression.add (m_blindTrack->getOutput()); });
        stopChecking (*m_blindTrack);
        return impression;
    }

    // Which source the last block played, sample for sample: 'A', 'B', or 0
    // (a fade, or neither).
    char lastBlockPlayed() const
    {
        const auto position = m_session.getPosition() - blockSize;
        const auto& output = m_blindTrack->getOutput();
        auto plays = [&] (const MusicSignal& signal, float gain) {
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < output.getNumSamples(); ++i)
                    if (std::abs (output.getSample (ch, i) - gain * signal.getSample (ch, position + i - latency)) > 1.0e-6f)
                        return false;
            return true;
        };
        return plays (m_pivloSignal, m_trim) ? 'B' : (plays (m_brixelSignal, 1.0f) ? 'A' : 0);
    }

    // The plug-in tells the host of a new draw at a tick of its own: wait
    // until the host's switch shows what plays.
    bool hostHearsTheDraw()
    {
        const char heard = lastBlockPlayed();
        return heard != 0 && settle ([&] { return playsB() == (heard == 'B'); });
    }

    // The lit letter, once the letters take clicks: an editor tick has seen
    // the last vote's fade end, and so shows the draw made behind it. The
    // listener's pointer rests on X meanwhile.
    char litLetterWhenReady()
    {
        m_input->moveTo (screen::leftButton);
        const auto p = grabUntil ([] (const juce::Image& q) {
            return screen::isColour (q, screen::leftProbe, screen::litHovered) || screen::isColour (q, screen::leftProbe, screen::unlitHovered);
        });
        m_input->moveTo (screen::away);
        return screen::isColour (p, screen::leftProbe, screen::litHovered) ? 'L' : (screen::isColour (p, screen::leftProbe, screen::unlitHovered) ? 'R' : 0);
    }

    // X or Y clicked: the other source crossfades in from the next block.
    bool clickLetter (char side)
    {
        const bool before = playsB();
        if (! clickWhenReady (side == 'L' ? screen::leftButton : screen::rightButton, side == 'L' ? screen::leftProbe : screen::rightProbe))
            return false;
        if (! settle ([&] { return playsB() != before && screen::litSide (grab()) == side; }))
            return false;
        renderFor (0.05);
        return true;
    }

    //==============================================================================
    // The blind test's steps.
    bool startTest()
    {
        stopChecking (*m_blindTrack);
        m_normalScreen = grabUntil ([] (const juce::Image& p) { return screen::litSide (p) == 'L'; });
        saveScreen (m_normalScreen, "brixel-editor-normal.png");

        if (! clickWhenReady (screen::lowerLeftButton, screen::lowerLeftProbe))
            return fail ("Start Test never took clicks");
        m_firstTestScreen = grabUntil ([&] (const juce::Image& p) { return screen::differ (m_normalScreen, p, screen::nameArea) && screen::litSide (p) != 0; });
        if (! screen::differ (m_normalScreen, m_firstTestScreen, screen::nameArea))
            return fail ("the test screen did not show after Start Test");

        m_out << "  " << now() << "  Start Test clicked: A and B hide behind X and Y; a fresh draw decides which one plays\n";
        renderFor (0.1); // the draw plays from the next block, crossfaded
        if (! hostHearsTheDraw())
            return fail (juce::String ("the host's \"") + toggleABName + "\" does not show the draw that plays");
        saveScreen (m_firstTestScreen, "brixel-editor-test.png");
        return true;
    }

    // The listener hears both letters, goes back to the brighter one and chooses it.
    bool castVote (int vote)
    {
        const char first = litLetterWhenReady(), second = first == 'L' ? 'R' : 'L';
        if (first == 0)
            return fail ("X and Y never took clicks before vote " + juce::String (vote));
        const bool firstIsB = playsB();
        const auto firstHeard = listen (0.3);

        if (! clickLetter (second))
            return fail (juce::String ("the click on ") + letter (second) + " did not switch the source");
        const auto secondHeard = listen (0.3);

        const char choice = firstHeard.brightness() >= secondHeard.brightness() ? first : second;
        if (choice != second && ! clickLetter (choice))
            return fail (juce::String ("the click on ") + letter (choice) + " did not switch the source");

        const bool chosenB = playsB();
        (chosenB ? m_votesB : m_votesA) += 1;
        const auto beforeVote = grab();
        auto isCounted = [&] (const juce::Image& p) { return p.isValid() && screen::differ (beforeVote, p, screen::voteCountArea); };
        if (! clickWhenReady (screen::chooseButton, screen::chooseProbe) || ! isCounted (grabUntil (isCounted)))
            return fail ("vote " + juce::String (vote) + " was not counted on screen");

        m_out << "  " << now() << "  vote " << vote << ": " << letter (first) << " " << firstHeard.describe() << " [" << (firstIsB ? "B" : "A") << "], "
              << letter (second) << " " << secondHeard.describe() << " [" << (firstIsB ? "A" : "B") << "]; Choose on " << letter (choice) << " ["
              << (chosenB ? "B" : "A") << "], counted on screen; votes " << vote << ": A " << m_votesA << ", B " << m_votesB << "\n";

        // The 50 ms fade out, a new draw at silence, the 50 ms fade in: 100 ms, within 12 blocks.
        renderFor (0.13);
        if (! hostHearsTheDraw())
            return fail (juce::String ("the host's \"") + toggleABName + "\" does not show the draw after vote " + juce::String (vote));

        const char drawn = litLetterWhenReady();
        m_out << "  " << now() << "          shuffled behind a 50 ms fade: " << letter (drawn) << " (lit) now hides "
              << hidden (playsB()) << "\n";
        return true;
    }

    // Reveal: A and B again, the winner's button lit and playing.
    bool reveal()
    {
        const int total = m_votesA + m_votesB;
        const int percentA = (200 * m_votesA + total) / (2 * total), percentB = 100 - percentA;
        const bool tie = m_votesA == m_votesB, bWins = m_votesB > m_votesA;
        if (! clickWhenReady (screen::lowerLeftButton, screen::lowerLeftProbe))
            return fail ("Reveal never took clicks");

        const auto revealScreen = grabUntil ([&] (const juce::Image& p) {
            return ! screen::differ (m_normalScreen, p, screen::nameArea) && screen::isColour (p, screen::endProbe, screen::unlit)
                   && (tie ? screen::litSide (p) != 0 : screen::litSide (p) == (bWins ? 'R' : 'L') && playsB() == bWins);
        });
        if (! screen::isColour (revealScreen, screen::endProbe, screen::unlit) || (! tie && playsB() != bWins))
            return fail ("the reveal screen did not show the winner");

        // The winner crossfades in from the next block; Reveal and End change nothing else that plays.
        expect (*m_blindTrack, playsB(), m_session.getPosition() + (tie ? 0 : crossfadeLength));
        m_out << "  " << now() << "  Reveal clicked: " << total << " votes, A " << m_votesA << ", B " << m_votesB << "; statistics: A " << percentA
              << " %, B " << percentB << " %; " << (tie ? "a tie: what played keeps playing, " : bWins ? "B wins: "
                                                                                                       : "A wins: ")
              << hidden (playsB()) << " lit and playing\n";
        saveScreen (revealScreen, "brixel-editor-reveal.png");
        renderFor (0.5);
        return true;
    }

    // End: the normal screen, the votes gone: a new test starts from none (and is cancelled).
    bool endTest()
    {
        if (! clickWhenReady (screen::lowerRightButton, screen::endProbe))
            return fail ("End never took clicks");
        const auto ended = grabUntil ([] (const juce::Image& p) { return screen::isColour (p, screen::trimProbe, screen::black); });
        if (! screen::isColour (ended, screen::trimProbe, screen::black))
            return fail ("End did not bring the normal screen back");

        renderFor (0.2);
        stopChecking (*m_blindTrack);
        if (! clickWhenReady (screen::lowerLeftButton, screen::lowerLeftProbe))
            return fail ("Start Test never took clicks after End");

        const auto againTestScreen = grabUntil ([&] (const juce::Image& p) { return screen::differ (m_normalScreen, p, screen::nameArea) && ! screen::differ (m_firstTestScreen, p, screen::voteCountArea); });
        const bool cleared = ! screen::differ (m_firstTestScreen, againTestScreen, screen::voteCountArea);
        const bool cancelled = clickWhenReady (screen::lowerRightButton, screen::endProbe)
                               && settle ([&] { return screen::isColour (grab(), screen::trimProbe, screen::black); });
        if (! cancelled)
            return fail ("Cancel did not bring the normal screen back");

        m_out << "  " << now() << "  End clicked: back to the normal screen; " << (cleared ? "votes cleared (a new test shows none; cancelled)" : "ERROR: a new test still shows votes")
              << "\n";
        renderFor (0.3);
        return true;
    }

    //==============================================================================
    std::ostream& m_out;
    const juce::File m_outputFolder;

    HubMonitor m_hub;
    PluginHost m_host;
    const MusicSignal m_pivloSignal = MusicSignal::arpeggio (sampleRate);
    const MusicSignal m_brixelSignal = MusicSignal::bassLine (sampleRate);
    const float m_trim = trimForGain (pivloGain);

    std::unique_ptr<HostedPlugin> m_pivlo, m_brixel, m_blind; // until their tracks take them
    Session m_session { sampleRate, blockSize, numChannels };
    Track* m_pivloTrack = nullptr;
    Track* m_brixelTrack = nullptr;
    Track* m_blindTrack = nullptr;
    std::vector<Check> m_checks;

    std::unique_ptr<EditorWindow> m_window;
    std::unique_ptr<EditorInput> m_input;
    juce::Image m_normalScreen, m_firstTestScreen;
    int m_votesA = 0, m_votesB = 0;
    double m_endSeconds = 0.0;
};
} // namespace

//==============================================================================
int runDemoSession (const juce::File& pivloBundle, const juce::File& brixelBundle, const juce::File& outputFolder, std::ostream& out)
{
    out << "Tovian Audio demo session: " << sampleRate << " Hz, stereo, blocks of " << blockSize << " samples\n\n"
        << "what runs how\n"
        << "  track 1  Pivlo64 from its VST3 bundle, through JUCE's VST3 hosting\n"
        << "  track 2  Brixel64 from its VST3 bundle: the link, A/B switches and the trim, through the host's parameters\n"
        << "  track 3  a second Brixel64 from its VST3 bundle, its editor open in a window: the blind test, clicked\n"
        << "           on the X server as a listener clicks (Test, Choose, X/Y, Reveal and End are command parameters\n"
        << "           that Brixel64 keeps from hosts: only its editor presses them)\n"
        << "  all three meet through the one hub library this process loads\n\n";

    DemoRun demo (outputFolder, out);
    if (! demo.isHubConnected() || ! demo.setUp (pivloBundle, brixelBundle) || ! demo.startTracks())
        return 1;

    demo.playAB();
    if (! demo.blindTest())
        return 1;

    const bool allExact = demo.printChecks();
    demo.listFiles();
    return allExact ? 0 : 1;
}

} // namespace zu::demo

// What an open plug-in window costs the host's process in CPU: each product's
// editor from its VST3 bundle in a real window (run under xvfb-run -a: Mesa's
// software GL), first shown and idle, then hidden as a host hides a plug-in
// window it "closes" (its window unmapped, the editor kept), beside JUCE's
// generic editor of the same plug-in in the same process. Each phase reports
// the process's CPU time (all threads: the host's, each bundle's render and
// timer threads, the driver's) per second of wall time, in percent of one
// core; "excess" is the product's editor less the generic one. Nothing plays.
//
// Each phase lasts $ZU_EDITOR_CPU_SECONDS seconds (10 unless set; ctest's
// run sets a fraction of a second), after the editor has settled.

#include <VornHubTestSupport.h>
#include <ZuEditorWindow.h>
#include <ZuPluginHost.h>
#include <ZuXlibSetup.h>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace
{
[[maybe_unused]] const bool xlibPrepared = (zu::host::prepareXlibForThreads(), true);

constexpr int settleShownMs = 1000; // first frames, texture uploads, the first timer ticks
constexpr int settleHiddenMs = 500; // long enough for the editor to see its window go

double phaseSeconds()
{
    const auto* text = std::getenv ("ZU_EDITOR_CPU_SECONDS");
    const auto seconds = text != nullptr ? std::atof (text) : 10.0;
    return seconds > 0.0 ? seconds : 10.0;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop for a phase; the process's CPU per wall second, in percent of one core. */
double measureCpuPercent (double seconds)
{
    const auto cpuStart = processCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    runMessageLoop ((int) (seconds * 1000.0));
    const auto wall = std::chrono::duration<double> (std::chrono::steady_clock::now() - wallStart).count();
    return 100.0 * (processCpuSeconds() - cpuStart) / wall;
}

/** JUCE's generic editor of a plug-in in a top-level window, as a host's
    parameter view. */
class GenericEditorWindow
{
public:
    explicit GenericEditorWindow (juce::AudioProcessor& plugin)
    {
        m_editor = std::make_unique<juce::GenericAudioProcessorEditor> (plugin);
        m_holder.setName ("generic editor");
        m_holder.setOpaque (true);
        m_holder.addAndMakeVisible (*m_editor);
        m_holder.setBounds (40, 40, m_editor->getWidth(), m_editor->getHeight());
        m_holder.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        m_holder.setVisible (true);
    }

    ~GenericEditorWindow() { m_editor.reset(); }

    juce::Component& window() noexcept { return m_holder; }

private:
    juce::Component m_holder;
    std::unique_ptr<juce::GenericAudioProcessorEditor> m_editor;
};

struct ShownAndHidden
{
    double shown = 0.0, hidden = 0.0;
};

/** Unmaps a top-level window on the X server, as a host hides a plug-in
    window it closes, through a connection of its own: JUCE would keep the
    request in its connection's buffer until something else made it talk to
    the server. The component stays visible to JUCE, as a host's does. */
void unmapWindow (juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* display = XOpenDisplay (nullptr);
    if (peer == nullptr || display == nullptr)
        throw std::runtime_error ("no window to hide");

    XUnmapWindow (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle());
    XSync (display, False);
    XCloseDisplay (display);
}

/** Shown for a phase, then the window hidden (unmapped) for a phase. */
ShownAndHidden measureWindow (juce::Component& window, double seconds)
{
    ShownAndHidden result;
    runMessageLoop (settleShownMs);
    result.shown = measureCpuPercent (seconds);
    unmapWindow (window);
    runMessageLoop (settleHiddenMs);
    result.hidden = measureCpuPercent (seconds);
    return result;
}

void editorCpu (benchmark::State& state, const char* bundle)
{
    if (! zu::host::EditorWindow::hasDisplay())
    {
        state.SkipWithError ("needs an X display: run under xvfb-run -a");
        return;
    }

    const auto seconds = phaseSeconds();
    const auto hubPath = zu::test::installTestHub(); // before the plug-in connects
    zu::host::PluginHost host;
    juce::String error;
    auto plugin = host.load (juce::File (bundle), 48000.0, 512, error);
    if (plugin == nullptr)
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }

    for (auto _ : state)
    {
        const auto noWindow = measureCpuPercent (seconds);

        ShownAndHidden generic, own;
        {
            GenericEditorWindow window (*plugin->instance);
            generic = measureWindow (window.window(), seconds);
        }
        {
            zu::host::EditorWindow window (*plugin->instance, "editor cpu");
            if (! window.isOpen())
            {
                state.SkipWithError (window.getError().toRawUTF8());
                return;
            }
            window.grabWhenDrawn (5000);
            own = measureWindow (*window.getEditor()->getTopLevelComponent(), seconds);
        }

        state.SetIterationTime (5.0 * seconds);
        state.counters["no_window_%"] = noWindow;
        state.counters["generic_shown_%"] = generic.shown;
        state.counters["generic_hidden_%"] = generic.hidden;
        state.counters["own_shown_%"] = own.shown;
        state.counters["own_hidden_%"] = own.hidden;
        state.counters["excess_shown_%"] = own.shown - generic.shown;
        state.counters["excess_hidden_%"] = own.hidden - generic.hidden;
    }
}
} // namespace

BENCHMARK_CAPTURE (editorCpu, Pivlo64, ZU_PIVLO_BUNDLE)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
BENCHMARK_CAPTURE (editorCpu, Brixel64, ZU_BRIXEL_BUNDLE)->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);

#pragma once

#include "core/processor/ZuJuceChannelUser.h"
#include "core/processor/ZuJuceEditorLink.h"
#include "core/processor/ZuJuceProcessorBase.h"
#include "editor/ZuJuceDebugInput.h"
#include "editor/ZuJuceNoOpenGlView.h"
#include "editor/menu/ZuJuceMenu.h"
#include "gui/buttons/ZuJuceButton.h"
#include "gui/controls/ZuJuceColourParamUser.h"
#include "gui/controls/ZuJuceControl.h"
#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglComponentTexture.h"
#include "gui/opengl/ZuOglEditor.h"

#include <atomic>
#include <functional>
#include <vector>

class ZuOglChildComponent;

/**
    Base of every product editor: a juce::AudioProcessorEditor whose whole
    surface is one GL root ("Base OpenGL Component"); every control and panel
    of a product is a child of that root. It owns what every editor shares:
    the root, a transparent cover that blocks the controls while the
    processor asks for it, the overlay menu, the background and reference
    textures, the list of bound controls and the link to the processor.

    Processor to screen: a 30 ms GUI timer polls the processor; when its GUI
    refresh flag is up, updateFromProcessor copies every value into the bound
    controls without notification, opens or closes the menu, runs the
    product's update hooks and shows the last changed parameter in the hint
    line. Screen to processor: the editor is the ZuJuceControl::Listener of
    every bound control; a value change becomes a guarded set (setParam), a
    gesture a host change gesture and an undo transaction.

    Without OpenGL (no context can be made, or not yet: the root tries again
    a few times, and again whenever the window is shown again or the view is
    clicked) the editor shows ZuJuceNoOpenGlView over everything, drawn
    without OpenGL; that view is the whole message (no box). The processor is
    not touched by any of it.

    Each frame ends with renderOverlay: the first-frame OpenGL check, the
    profiling display, the debug keys F1..F9 (while the company setting
    "ShowDebugFeatures" is set) and their displays, the info panel and last
    the product's overlay.

    A product editor's constructor takes the editor lock for its whole build,
    loads its resources, builds its controls (binding each with
    attachToParameter and adding it to the root), enables the root's
    rendering, runs updateFromProcessor once and records its bounds with
    setInitialBounds. Its destructor stops the timer, detaches the GL context,
    takes and releases the editor lock, then its members go; this base's
    destructor waits for a frame in progress before anything of its own goes.

    Threads: construction, destruction, paint, resized, showOverlay,
    addGlChild, detachProcessor, the bound-control list, the hint line, the
    listener callbacks and the GUI timer on the message thread;
    startGuiTimer, renderBeforeChildren and renderOverlay (and everything
    they call) on the render thread inside a frame, the root's render lock
    held; getProcessor, isGuiTimerRunning and the GL text getters anywhere.
    Lock order: the editor lock before the root's render lock; the render
    thread never takes the editor lock.
*/
class ZuJuceEditorBase : public juce::AudioProcessorEditor,
                         public ZuOglEditor,
                         public ZuJuceEditorLink,
                         public ZuJuceControl::Listener,
                         public ZuJuceColourParamUser,
                         public juce::Timer,
                         public ZuJuceChannelUser
{
public:
    static constexpr int guiTimerIntervalMs = 30;

    /** The root (on the processor's clock) a visible child named "Base OpenGL
        Component" holding this editor (which loads its fonts), the menu's
        editor this one, the cover in front and hidden, then the processor.
        The GUI timer is started by createEditor or the first rendered frame. */
    explicit ZuJuceEditorBase (ZuJuceProcessorBase& processor);
    ~ZuJuceEditorBase() override;

    //==============================================================================
    ZuOglComponent& getGlRoot() noexcept override { return m_glRoot; }
    juce::Component& getEditorComponent() noexcept override { return *this; }

    /** The processor, or null after detachProcessor. */
    ZuJuceProcessorBase* getProcessor() const noexcept override { return m_processor.load (std::memory_order_acquire); }

    /** Under the editor lock: the processor pointer becomes null, so later
        ticks and frames leave the processor alone. The processor's
        destructor calls it when the editor is still open. */
    void detachProcessor() override;

    /** Product constructors hold it for their whole build; ticks only try it. */
    juce::CriticalSection& getEditorLock() noexcept { return m_editorLock; }

    ZuJuceMenu& getMenu() noexcept { return m_menu; }
    ZuJuceButton& getCover() noexcept { return m_cover; }

    /** What shows while OpenGL is not available; null while it is (or before
        the root has tried). */
    ZuJuceNoOpenGlView* getNoOpenGlView() noexcept { return m_noOpenGlView.get(); }
    ZuOglComponentTexture& getBackgroundTexture() noexcept { return m_backgroundTexture; }

    /** The editor's bounds as the product constructor left them (F9 scales from them). */
    void setInitialBounds (juce::Rectangle<int> bounds) noexcept { m_initialBounds = bounds; }
    juce::Rectangle<int> getInitialBounds() const noexcept { return m_initialBounds; }

    /** Whether the GUI timer runs; frames start it while it does not. */
    bool isGuiTimerRunning() const noexcept override { return getTimerInterval() > 0; }

    /** The driver's glGetString texts (GL_VERSION, GL_VENDOR, GL_RENDERER),
        read by the process's first frame; empty before it. Every editor of
        the process answers them (the feedback page sends them). */
    static juce::String getGlVersionText();
    static juce::String getGlVendorText();
    static juce::String getGlRendererText();

    //==============================================================================
    /** Brings the component to the front of the root: removes it from the
        root's children if it is there, makes it visible, adds it as the last
        child (drawn last, on top) and gives it this editor; under the
        root's render lock. */
    void showOverlay (ZuOglChildComponent& component) override;

    /** Adds the component as the root's last child and gives it this
        editor; under the root's render lock. */
    void addGlChild (ZuOglChildComponent& component);

    /** Decodes the product's background picture (PNG bytes) and makes it the
        root's background, drawn first in every frame. Message thread. */
    void setBackgroundImage (const void* imageData, size_t numBytes);

    //==============================================================================
    /** Keeps the bound-control list: a control bound to ZJ_NO_PARAM_ID is
        removed when listed, any other appended unless listed; null does
        nothing. Controls call it when they bind and when they go. */
    void updateBoundControl (ZuJuceControl* control) override;

    /** Registers this editor as the control's listener (ZuJuceControl::attachToParameter). */
    void listenToControl (ZuJuceControl& control) override;

    /** The controls bound to a parameter, in binding order. */
    const juce::Array<ZuJuceControl*>& getBoundControls() const noexcept { return m_boundControls; }

    /** Shows a parameter in the hint line: its name, and (except for undo,
        redo and the preset steps) ": " and its value text, through
        showStatusText. Nothing for 9999, without a processor, or for ids the
        processor keeps out of hints. */
    void showParameterChange (int parameterId) override;

    //==============================================================================
    // The editor's own operations, in slot order. Products override the hooks.

    /** The hint line's text for a parameter; the base shows it nowhere. */
    virtual void showStatusText (const juce::String& text, int parameterId);

    /** Starts the GUI timer at 30 ms. The root calls it from a frame while the timer is off. */
    void startGuiTimer() override;

    /** Every tick: the cover (transparent, in front of everything) follows
        the processor's plug-in-disabled flag. */
    virtual void showDisabledCover (bool show);

    /** Each frame, before the children are drawn; empty. */
    void renderBeforeChildren() override;

    /** Each frame, after the children, over everything: the info overlay and
        the debug displays, then renderProductOverlay. */
    void renderOverlay() override;

    /** Last in renderOverlay: the product's drawing on top of everything; empty. */
    virtual void renderProductOverlay();

    /** While the profiling display is on: a product may append info lines; empty. */
    virtual void addOverlayLines (juce::StringArray& lines);

    /** The processor-to-screen update: under the render lock the control
        values, the menu and updateProductLocked; then updateProductUnlocked,
        the changed flags cleared, the last hint shown, the refresh flag cleared. */
    virtual void updateFromProcessor();

    /** Copies every bound control's parameter value (1 - value when
        inverted) into it without notification. */
    virtual void refreshControlValues();

    /** Opens or closes the menu when ShowBaseMenu changed. */
    virtual void updateMenuVisibility();

    /** Product hook: loads the product's images and fonts. */
    virtual void setupProductResources() = 0;

    /** Product hook: builds the product's controls; empty. */
    virtual void setupProductControls();

    /** Product part of updateFromProcessor, under the render lock; empty. */
    virtual void updateProductLocked();

    /** Product part of updateFromProcessor, after the render lock; empty. */
    virtual void updateProductUnlocked();

    /** Every tick that has a processor; empty. */
    virtual void updateProductDisplay();

    /** Which layout the options rows of the credits-and-options page take; false. */
    virtual bool hasProfilingOptions();

    /** Product option rows of the credits-and-options page; none. */
    virtual void addProductOptions (ZuJuceMenu& menu);

    /** Extra credit lines of the product; none. */
    virtual juce::StringArray getProductCredits();

    /** Rows the credits page adds last; none. */
    virtual void addProductItemsAfterCredits (ZuJuceMenu& menu);

    /** Rows the credits page adds after the technology credits; none. */
    virtual void addProductCreditItems (ZuJuceMenu& menu);

    /** Adds the "Host Supports Timecode" selector row ("Detect", "Off", "On")
        bound to the processor's TimecodeSupport command. */
    virtual void addTimecodeOption (ZuJuceMenu& menu);

    //==============================================================================
    // ZuJuceControl::Listener: how the bound controls reach the processor.

    /** A bound control's value (1 - value when inverted) goes to its
        parameter by setParam when it differs; ShowProfiling also switches
        the profiler and closes the menu. A change outside a gesture (a typed
        value) opens and closes its host gesture around the set. */
    void controlValueChanged (ZuJuceControl* control) override;

    /** Opens the parameter's host gesture and a new undo transaction named
        after the control (also for an unbound control). */
    void controlGestureBegan (ZuJuceControl* control) override;

    /** Closes the parameter's host gesture. */
    void controlGestureEnded (ZuJuceControl* control) override;

    //==============================================================================
    /** Opaque grey: shows only where OpenGL does not draw. */
    void paint (juce::Graphics& g) override;

    /** The root fills the editor; the next frame redoes the viewport; the
        menu lays itself out again. */
    void resized() override;

    /** No component maps to a host parameter. */
    int getControlParameterIndex (juce::Component&) override { return -1; }

    /** The GUI tick: tries the editor lock (skips when busy); with a
        processor: the cover, updateFromProcessor when the refresh flag is
        up, updateProductDisplay, the F9 window scaling. */
    void timerCallback() override;

    //==============================================================================
    // The info overlay (render thread, inside a frame).

    /** Posts the "Open GL Warning" box and its log line to the message
        thread (never blocks a frame); once per process, for a driver older
        than OpenGL 2.0 (the first frame's check). */
    void showOpenGLWarning();

    /** What showOpenGLWarning shows (title, text); the default is JUCE's
        asynchronous message box. Runs on the message thread. Tests install
        their own. @returns the previous handler. */
    using OpenGLWarningHandler = std::function<void (const juce::String& title, const juce::String& message)>;
    static OpenGLWarningHandler setOpenGLWarningHandler (OpenGLWarningHandler handler);

    /** Forgets that the process's first frame checked the driver, and that
        the warning was given (tests). */
    static void resetOpenGLCheck();

    /** The bus's layout: its description and speaker abbreviations, "Stereo (L R)". */
    static juce::String describeChannelSet (const juce::AudioProcessor::Bus* bus);

    /** One tick, bar or mark of a timing graph: a rectangle in root pixels and its colour. */
    struct GraphMark
    {
        juce::Rectangle<int> area;
        juce::uint32 colour;
    };

    /** The marks of a timing graph over area spanning `units` milliseconds:
        white ticks (tall every fifth, full every tenth unit), a green mark at
        the budget, a yellow bar as long as the smoothed time and a red tick
        at the peak. Empty when the units exceed ten times the width. */
    static std::vector<GraphMark> computeTimingGraph (juce::Rectangle<int> area, int units, float budgetMs, double smoothedMs, double peakMs);

    /** Draws computeTimingGraph for the item's smoothed time and peak. */
    void drawTimingGraph (juce::Rectangle<int> area, int units, float budgetMs, const ZuJuceProfilerItem& item);

    /** The file the profiling display describes and checksums (the loaded
        library by default); a new file starts a new checksum. Message thread. */
    static void setPluginFile (const juce::File& file);

    /** Reads the plug-in file's time-stamp and starts its checksum, once per
        file (the tick, while profiling is on: frames never touch the file). */
    static void preparePluginFileInfo();

    /** The plug-in file's MD5 as lower-case hex (32 zeros until known). */
    static juce::String getPluginChecksumText();

    /** Whether the flag was set; clears it. */
    static bool takeFlag (bool& flag) noexcept;

    /** The info lines the last frame collected (render thread, or after frames stopped). */
    const juce::StringArray& getLastInfoLines() const noexcept { return m_infoLines; }

    //==============================================================================
    // Debug keys and displays (render thread, inside a frame).

    /** Where keys, modifiers and the mouse are read; JUCE's by default.
        The input must outlive its use. Message thread. */
    void setDebugInput (ZuJuceDebugInput* input) noexcept { m_debugInput.store (input != nullptr ? input : &ZuJuceDebugInput::getDefault()); }
    ZuJuceDebugInput& getDebugInput() const noexcept { return *m_debugInput.load(); }

    /** Whether "ShowDebugFeatures" was set at the last tick (frames read this copy). */
    bool isDebugFeaturesEnabled() const noexcept { return m_debugFeatures.load (std::memory_order_relaxed); }

    /** The process-wide display switches the keys change. */
    static int getInspectorMode() noexcept;
    static bool isGridTreePanelOn() noexcept;
    static bool isStreamInfoPanelOn() noexcept;
    static int getHistogramMode() noexcept;

    /** Every key armed, every display off, the scaling angle 0 (tests). */
    static void resetDebugDisplays() noexcept;

    /** The reference overlay (F7): on, and the image file shown. */
    bool isReferenceOverlayOn() const noexcept { return m_referenceOverlayOn.load(); }
    juce::String getReferenceImagePath() const;

    /** One inspector line for a component. */
    juce::String describeComponent (juce::Component& component, juce::Point<int> mouseInTop);

    /** Every component of the subtree whose bounds hold the point (in
        component's coordinates), children before their parent. */
    static juce::Array<juce::Component*> componentsUnderPoint (juce::Component& component, juce::Point<int> point);
    static void collectComponentsUnderPoint (juce::Component& component, juce::Point<int> point, juce::Array<juce::Component*>& found);

    /** The CPU-load histogram display. */
    void drawCpuHistogram();

    /** The legend of the histogram for these 201 counters (the mean, modal and share). */
    static juce::String describeCpuHistogram (const int* counts, int& mean, int& modal);

    /** One row of the grid tree panel. */
    struct GridTreeRow
    {
        juce::Array<bool> ancestorFlags;
        juce::Component* grid = nullptr;
        bool isLast = false;
    };
    static void buildGridTreeRows (juce::Component& component, const juce::Array<bool>& ancestorFlags, bool isLast, juce::Array<GridTreeRow>& rows);

    /** The component tree to the debugger output (F3). */
    static void dumpComponentTree (juce::Component& component, const juce::Array<bool>& ancestorFlags, bool isLast, juce::Point<int> offset, juce::Component& top);

    /** The parameter dump (F6) as the document it writes. */
    juce::String buildParameterDump();

    /** The F7 step: the next reference image (the previous one when backwards). */
    void showReferenceImage (bool backwards);

    /** The F9 window-scaling step of a tick (message thread, editor lock held). */
    void scaleWindowStep();

private:
    void openGlStateChanged (ZuOglContextStarter::State state);
    void runGlCheck();
    void addProfilingDisplay();
    void runDebugKeys();
    void deleteStaleReferenceTexture();
    void drawReferenceImage();
    void drawInspector();
    void drawGridTreePanel();
    void drawStreamInfoPanel();
    void addDebugLineRing();
    void drawInfoPanel();
    void fillRect (juce::Rectangle<int> area, juce::Colour colour);
    void drawText (const juce::String& text, juce::Rectangle<int> area, int justification, juce::Colour colour);
    void outlineRect (juce::Rectangle<int> area, juce::Colour colour);

    // Declared before the menu and every member that may be a bound control,
    // so that the list outlives them when they unbind in their destructors.
    juce::Array<ZuJuceControl*> m_boundControls;
    juce::CriticalSection m_editorLock;
    ZuOglComponent m_glRoot;
    ZuJuceButton m_cover { "m_btnScreenDisablePlugin" };
    juce::Image m_backgroundImage;
    ZuOglComponentTexture m_backgroundTexture;
    ZuJuceMenu m_menu;
    juce::Rectangle<int> m_initialBounds;
    std::atomic<ZuJuceProcessorBase*> m_processor;
    std::atomic<bool> m_referenceOverlayOn { false };
    juce::Image m_referenceImage;
    juce::String m_referenceImagePath;
    ZuOglComponentTexture m_referenceTexture;
    std::atomic<bool> m_referenceTextureStale { false };
    std::unique_ptr<ZuJuceNoOpenGlView> m_noOpenGlView;

    std::atomic<bool> m_debugFeatures { false };
    std::atomic<ZuJuceDebugInput*> m_debugInput { &ZuJuceDebugInput::getDefault() };
    juce::StringArray m_infoLines; // render thread
    float m_scalingAngle = 0.0f; // message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceEditorBase)
};

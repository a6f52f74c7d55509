#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>

/**
    A copy of the system's display layout (each display's total area and
    scale factor) that any thread may query, so that drawing code on the
    OpenGL render thread can ask for the scale under a point without touching
    juce::Desktop, which belongs to the message thread.

    A process-wide singleton, made on first use (getInstance, displayScaleAt)
    and deleted when the last ZuOglChildComponent of the process goes. Its
    thread, "Display updater", posts an UpdateDisplayInfoMessage to the
    message thread at once and then every second; the message copies
    juce::Desktop's display list into the updater. Until the first message
    has been handled every query answers 1.0. Neither product asks for it
    (only the sound-field display and the free query would); it is built and
    tested all the same.

    @code
    const double scale = displayScaleAt ({ 300, 200 });   // any thread, while a child component lives
    @endcode

    Threads: getInstance and the queries on any thread; the messages on the
    message thread; deleteInstance only from the last child component's
    destructor (or a test standing in for it). Creation and deletion are
    serialised by the global lock, and so is the message's look-up of its
    updater, so a message never meets an updater being deleted. The list is
    guarded by the updater's own lock; the empty test and the singleton
    pointer are atomics. A query must come from code that keeps a child
    component alive (every drawing caller does), or the updater could be
    deleted under it.

    @see ZuOglChildComponent
*/
class DisplayUpdater : public juce::Thread
{
public:
    /** One display: its total area in desktop coordinates and its scale factor. */
    struct DisplayInfo
    {
        juce::Rectangle<int> area;
        double scale = 0.0;
    };

    /** Posted by the updater's thread: copies juce::Desktop's displays into
        the updater that posted it, if that one still exists. */
    class UpdateDisplayInfoMessage : public juce::CallbackMessage
    {
    public:
        explicit UpdateDisplayInfoMessage (DisplayUpdater& updater);
        void messageCallback() override;

    private:
        juce::WeakReference<DisplayUpdater> m_updater;
    };

    ~DisplayUpdater() override;

    //==============================================================================
    /** The singleton, made (and its thread started) on first use under the
        global lock. Null when called again on the same thread while the
        creation runs. */
    static DisplayUpdater* getInstance();

    /** The singleton if it exists; never makes one. */
    static DisplayUpdater* getInstanceWithoutCreating() noexcept;

    /** Deletes the singleton, if any (its thread is stopped within 1000 ms),
        under the global lock. The last ZuOglChildComponent's destructor
        calls it. */
    static void deleteInstance();

    /** The lock that serialises creation and deletion; the child
        components' destructors take it. Re-entrant. */
    static juce::CriticalSection& getGlobalLock();

    //==============================================================================
    /** The scale of the display under p (see scaleFactorAt); 1.0 while the list is empty. */
    double getScaleFactorAt (juce::Point<int> p) const;

    /** Search of a list: 1.0 when empty; else, from the last display to the
        first, the first whose area contains p; when none does, the display
        whose centre (integer halves) is nearest to p (distances truncated to
        whole pixels; on a tie the later display). */
    static double scaleFactorAt (const juce::Array<DisplayInfo>& displays, juce::Point<int> p);

    /** Replaces the list: the message does it with juce::Desktop's displays,
        a test with a list of its own. */
    void setDisplayList (const juce::Array<DisplayInfo>& displays);
    juce::Array<DisplayInfo> getDisplayList() const;
    int getNumDisplays() const noexcept { return m_numDisplays.load (std::memory_order_acquire); }

    /** Messages posted by updater threads, those that reached their updater,
        and those that found it gone (process-wide counts). */
    static int getNumMessagesPosted() noexcept;
    static int getNumMessagesApplied() noexcept;
    static int getNumMessagesIgnored() noexcept;

    /** Posts a message, then waits up to a second, until asked to stop. */
    void run() override;

private:
    DisplayUpdater();

    /** Copies juce::Desktop's display list (message thread). */
    void copyDesktopDisplays();

    juce::CriticalSection m_lock;
    juce::Array<DisplayInfo> m_displays;
    std::atomic<int> m_numDisplays { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (DisplayUpdater)
    JUCE_DECLARE_NON_COPYABLE (DisplayUpdater)
};

/** The scale of the display under p, through the singleton (made on first use). */
double displayScaleAt (juce::Point<int> p);

#pragma once

#include "core/processor/ZuJuceParamValue.h"
#include "gui/opengl/ZuOglChildComponent.h"

#include <atomic>
#include <cmath>

/**
    Base of every OpenGL-drawn value control (buttons, text fields,
    selectors, read-outs, meters): one value in 0..1, optionally bound to one
    parameter id of the processor, reported to listeners when it changes and
    when the user starts and ends a change (a gesture).

    The control never writes the processor: the editor base is the listener
    of every bound control (attachToParameter registers it) and turns the
    reports into parameter sets and host gestures. Owners that mirror the
    processor into a control call setValue (v, false), so nobody hears its own
    change back.

    It also carries the shared mouse rules: reset to the default with Ctrl
    (Alt in Pro Tools), fine adjustment with Shift (Ctrl in Pro Tools) at
    0.1, the editor's hint line on mouse enter, dragging one value across a
    group of like controls (same group id), and an optional move mode that
    drags the control itself.

    Seams for derived controls: valueChanged, updateAppearance and
    dimmedChanged are hooks; consumeMouseDown / Drag / Up let an owner take
    an event first; getDrawAlpha is what paint code multiplies its colours by.

    Threads: everything on the message thread, except that frames read the
    value, the flags and the alphas, which are relaxed atomics (one float or
    bool written whole). Listener callbacks run on the message thread, inside
    setValue, beginGesture and endGesture; a callback may delete the control:
    the loops (and setValue) stop at once then. juce::Component state that
    frames read (bounds, visibility, enablement) is changed under the root's
    render lock (ScopedRenderLock).

    Lifetime: a control that has an editor goes before that editor (product
    editors hold their controls as members), since a bound control tells
    the editor as it goes.

    @see ZuJuceControlWithHelpers, ZuJuceEditorBase
*/
class ZuJuceControl : public ZuOglChildComponent
{
public:
    /** What a control reports, always with itself as the argument. Entries
        are not owned; there is no removal other than the control's end. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void controlValueChanged (ZuJuceControl*) {}
        virtual void controlGestureBegan (ZuJuceControl*) {}
        virtual void controlGestureEnded (ZuJuceControl*) {}
    };

    explicit ZuJuceControl (const juce::String& name);

    /** A bound control with an editor unbinds itself first, so that the
        editor drops it from its bound list. */
    ~ZuJuceControl() override;

    //==============================================================================
    /** Clamps to 0..1 (NaN is kept: getValue reads it as 1, isValueNaN
        tells); an equal value does nothing. Otherwise stores it,
        valueChanged, notifies the listeners when asked, reports hover while a
        button is held on the control, repaints. */
    virtual void setValue (float value, bool notify);

    /** ZJ_NO_PARAM_ID (9999) when unbound. */
    virtual int getParameterId() const;

    /** Gesture active, then controlGestureBegan to every listener. */
    virtual void beginGesture();

    /** Gesture inactive, then controlGestureEnded to every listener. */
    virtual void endGesture();

    /** Hook after the stored value changed; empty. */
    virtual void valueChanged();

    /** A change ends a running gesture first, then stores the flag,
        dimmedChanged, repaint. */
    virtual void setDimmed (bool shouldBeDimmed);

    /** other.setValue (this value, true) when other exists and differs. */
    virtual void copyValueTo (ZuJuceControl* other);

    /** Hook that re-selects what is drawn for the current state; empty. */
    virtual void updateAppearance();

    virtual void notifyValueChanged();
    virtual void notifyGestureBegan();
    virtual void notifyGestureEnded();

    /** controlValueChanged (control, which may be null) to every hover listener. */
    virtual void notifyHover (ZuJuceControl* control);

    /** setValue (default, true) while the reset modifier is held (Alt in Pro
        Tools, else Ctrl). */
    virtual void resetToDefaultOnClick (const juce::MouseEvent& event);

    /** 0.1 while the fine modifier is held (Ctrl in Pro Tools, else Shift),
        else 1. The Pro Tools rule needs an editor with a processor. */
    virtual float getFineAdjustFactor (const juce::MouseEvent& event);

    /** Owners take an event first: true stops the derived handler. False here. */
    virtual bool consumeMouseDown (const juce::MouseEvent& event);
    virtual bool consumeMouseDrag (const juce::MouseEvent& event);
    virtual bool consumeMouseUp (const juce::MouseEvent& event);

    /** endGesture while a gesture runs. */
    virtual void endGestureIfActive();

    /** Hook after the dimmed flag changed; empty. */
    virtual void dimmedChanged();

    /** The dimmed alpha while dimmed (and dims-when-dimmed is on) or while
        the control or a parent is disabled; else the normal alpha. */
    virtual float getDrawAlpha() const;

    //==============================================================================
    /** Binds the control to a parameter id (9999: none) and hands it the
        editor; the editor becomes a listener and learns of the binding.
        Bound, with a processor: takes the parameter's value and default
        (1 - each when inverted) without notifying. */
    void attachToParameter (int parameterId, ZuOglEditor* editor);

    /** Appends a listener unless listed; null is ignored. */
    void addListener (Listener* listener);

    /** Appends a hover listener: its controlValueChanged hears which control
        the pointer enters (null on exit) or drags. */
    void addHoverListener (Listener* listener);

    /** The modifier rules, for a given host. */
    static float fineAdjustFactorFor (const juce::MouseEvent& event, bool hostIsProTools) noexcept;
    static bool isResetModifierDown (const juce::MouseEvent& event, bool hostIsProTools) noexcept;

    /** The reset rule for the running host. */
    static bool isResetModifierDown (const juce::MouseEvent& event);

    //==============================================================================
    /** 0..1; a NaN that was set reads as 1. */
    float getValue() const noexcept
    {
        const float value = m_value.load (std::memory_order_relaxed);
        return std::isnan (value) ? 1.0f : value;
    }

    /** The value set last was not a number (it reads as 1). */
    bool isValueNaN() const noexcept { return std::isnan (m_value.load (std::memory_order_relaxed)); }

    float getDefaultValue() const noexcept { return m_defaultValue.load (std::memory_order_relaxed); }
    void setDefaultValue (float value) noexcept { m_defaultValue.store (juce::jlimit (0.0f, 1.0f, value), std::memory_order_relaxed); }

    int getGroupId() const noexcept { return m_groupId; }
    void setGroupId (int groupId) noexcept { m_groupId = groupId; }

    bool isDimmed() const noexcept { return m_dimmed.load (std::memory_order_relaxed); }
    bool isGestureActive() const noexcept { return m_gestureActive.load (std::memory_order_relaxed); }

    bool dimsWhenDimmed() const noexcept { return m_dimsWhenDimmed.load (std::memory_order_relaxed); }
    void setDimsWhenDimmed (bool shouldDim) noexcept { m_dimsWhenDimmed.store (shouldDim, std::memory_order_relaxed); }

    /** The control shows 1 - the parameter value (set before binding). */
    bool isInverted() const noexcept { return m_inverted.load (std::memory_order_relaxed); }
    void setInverted (bool shouldInvert) noexcept { m_inverted.store (shouldInvert, std::memory_order_relaxed); }

    bool showsHint() const noexcept { return m_showsHint; }
    void setShowsHint (bool shouldShow) noexcept { m_showsHint = shouldShow; }

    float getDimmedAlpha() const noexcept { return m_dimmedAlpha.load (std::memory_order_relaxed); }
    float getNormalAlpha() const noexcept { return m_normalAlpha.load (std::memory_order_relaxed); }
    void setDimmedAlpha (float alpha) noexcept { m_dimmedAlpha.store (alpha, std::memory_order_relaxed); }
    void setNormalAlpha (float alpha) noexcept { m_normalAlpha.store (alpha, std::memory_order_relaxed); }

    /** While on, dragging moves the control from the origin at a quarter of
        the pointer's speed, before any group drag; mouse-up turns it off. */
    void setMoveMode (bool shouldMove, juce::Point<int> origin) noexcept;
    bool isInMoveMode() const noexcept { return m_moveMode; }

    /** Start of the next group-drag segment, in top-level coordinates; (-1, -1) after mouse-up. */
    juce::Point<int> getLastDragPoint() const noexcept { return m_lastDragPoint; }

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** A change of visibility re-selects the appearance. */
    void setVisible (bool shouldBeVisible) override;

    /** Draws nothing: controls draw with OpenGL (paintGL). */
    void paint (juce::Graphics&) override;

protected:
    /** The toolkit's time in milliseconds: the root's clock, or the default one without a root. */
    double getNowMs() const noexcept;

    /** With a group id: the press position in top-level coordinates becomes the last drag point. */
    void storeGroupPressPosition (const juce::MouseEvent& event);

    /** The start of a press in derived controls: the group press position,
        then, unless an owner takes the event or the control is dimmed,
        beginGesture. @returns whether the press goes on (false too when a
        listener deleted the control) */
    bool beginPressGesture (const juce::MouseEvent& event);

    /** Move mode and the group drag of mouseDrag. */
    void dragMoveAndGroup (const juce::MouseEvent& event);

    /** m_gestureActive for derived gesture rules. */
    void setGestureActive (bool active) noexcept { m_gestureActive.store (active, std::memory_order_relaxed); }

private:
    using Callback = void (Listener::*) (ZuJuceControl*);

    /** Calls every listener of the list, last first, while the control
        exists. @returns false when a callback deleted the control */
    bool callListeners (juce::Array<Listener*>& list, Callback callback, ZuJuceControl* argument);

    juce::Array<Listener*> m_listeners;
    juce::Array<Listener*> m_hoverListeners;
    juce::Point<int> m_lastDragPoint;
    int m_parameterId = ZJ_NO_PARAM_ID;
    int m_groupId = -1;
    std::atomic<float> m_value { 0.0f };
    std::atomic<float> m_defaultValue { 0.0f };
    std::atomic<float> m_dimmedAlpha { 0.5f };
    std::atomic<float> m_normalAlpha { 1.0f };
    std::atomic<bool> m_dimmed { false };
    std::atomic<bool> m_gestureActive { false };
    std::atomic<bool> m_dimsWhenDimmed { true };
    std::atomic<bool> m_inverted { false };
    bool m_showsHint = true;
    bool m_moveMode = false;
    juce::Point<int> m_moveOrigin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceControl)
};

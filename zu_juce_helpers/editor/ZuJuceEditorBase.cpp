/*
 * Glue between a product's editor window, its OpenGL root and the processor. The constructor wires
 * the root, menu and cover, and publishes the processor pointer only at the end; detachProcessor
 * clears it again under the editor lock. The 30 ms tick takes that lock by try-lock and, when the
 * processor raises its refresh flag, runs updateFromProcessor, which copies parameter values into
 * the bound controls without notification. The listener callbacks carry the other direction:
 * control values go to setParam, with gesture and undo bookkeeping. Every change to the root's
 * children, bounds or background happens under the root's render lock, because the render thread
 * walks them during a frame.
 */
#include "editor/ZuJuceEditorBase.h"

#include "core/system/ZuRegistry.h"
#include "gui/opengl/ZuOglChildComponent.h"

#include <cmath>

ZuJuceEditorBase::ZuJuceEditorBase (ZuJuceProcessorBase& processor)
    : juce::AudioProcessorEditor (processor),
      m_glRoot (processor.getProfiler().getClock()),
      m_processor (nullptr)
{
    m_glRoot.setName ("Base OpenGL Component");
    addAndMakeVisible (m_glRoot);
    m_glRoot.setEditor (this);
    m_menu.setEditor (this);

    m_cover.setEditor (this);
    // All four state colours are zero, which leaves the cover transparent: it can sit in front of
    // the controls while drawing nothing.
    for (int state = 0; state < 4; ++state)
        m_cover.setStateColour (0x00000000, state);
    // showOverlay makes the cover the root's last (topmost) child and visible; hiding it right
    // after leaves it in place, ready for the tick to show.
    showOverlay (m_cover);
    m_cover.setVisible (false);

    m_referenceOverlayOn = false;
    // The release store pairs with the acquire load in getProcessor, so a thread that sees the
    // pointer also sees the setup above; until this line getProcessor answers null.
    m_processor.store (&processor, std::memory_order_release);
    processor.setEditorLink (this);

    // Context starter transitions arrive here; openGlStateChanged creates, refreshes or removes
    // the no-OpenGL view from them.
    m_glRoot.getContextStarter().onStateChanged = [this] (ZuOglContextStarter::State state) { openGlStateChanged (state); };
}

ZuJuceEditorBase::~ZuJuceEditorBase()
{
    // The timer is stopped and the context detached first, so no further tick runs while the rest
    // of the editor is taken down.
    stopTimer();
    m_glRoot.detachContext();

    // The processor's link is cleared only while it still names this editor; a link set to some
    // other editor is left alone.
    if (auto* processor = getProcessor(); processor != nullptr && processor->getEditorLink() == this)
        processor->setEditorLink (nullptr);

    // Wait for a frame in progress before any member goes.
    const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
}

// drawing removes the view; waiting and starting keep whatever is already shown; retrying and
// unavailable create the view once, then raise it and refresh its problem text with the retrying
// flag.
void ZuJuceEditorBase::openGlStateChanged (ZuOglContextStarter::State state)
{
    using State = ZuOglContextStarter::State;
    switch (state)
    {
        case State::drawing:
            m_noOpenGlView.reset();
            return;
        case State::waiting:
        case State::starting: // a context on its way keeps the picture of the failure until it draws
            return;
        case State::retrying:
        case State::unavailable:
            break;
    }

    // The view is the whole message: no box, which a host may show anywhere
    // (behind its own window) or long after the editor drew.
    if (m_noOpenGlView == nullptr)
    {
        m_noOpenGlView = std::make_unique<ZuJuceNoOpenGlView>();
        if (auto* processor = getProcessor())
            m_noOpenGlView->setProductName (processor->getName());
        m_noOpenGlView->setBounds (getLocalBounds());
        // A click on the view asks the starter to try again, with the reason text passed along.
        m_noOpenGlView->onClick = [this] { m_glRoot.getContextStarter().tryAgain ("its window was clicked"); };
        addAndMakeVisible (*m_noOpenGlView);
    }
    // toFront(false) raises the view above the root without taking keyboard focus.
    m_noOpenGlView->toFront (false);
    m_noOpenGlView->setProblem (m_glRoot.getContextStarter().getProblem(), state == State::retrying);
}

void ZuJuceEditorBase::detachProcessor()
{
    // Ticks only try this lock, so holding it here means no tick is using the old pointer when
    // this returns; the exchange makes a second call a no-op.
    const juce::ScopedLock sl (m_editorLock);
    if (auto* processor = m_processor.exchange (nullptr, std::memory_order_acq_rel))
        if (processor->getEditorLink() == this)
            processor->setEditorLink (nullptr);
}

//==============================================================================
void ZuJuceEditorBase::showOverlay (ZuOglChildComponent& component)
{
    // The render thread walks the root's children: reorder only between frames.
    const juce::ScopedLock renderLock (m_glRoot.getRenderLock());

    // Removing first makes the add below place the component last (on top) even when it was
    // already a child.
    if (component.getParentComponent() == &m_glRoot)
        m_glRoot.removeChildComponent (&component);

    component.setVisible (true);
    m_glRoot.addChildComponent (component);
    component.setEditor (this);
}

void ZuJuceEditorBase::addGlChild (ZuOglChildComponent& component)
{
    const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
    m_glRoot.addChildComponent (component);
    component.setEditor (this);
}

void ZuJuceEditorBase::setBackgroundImage (const void* imageData, size_t numBytes)
{
    // If the bytes do not decode, the image is invalid; this is logged and the image is still
    // handed to the texture below.
    m_backgroundImage = juce::ImageFileFormat::loadFrom (imageData, numBytes);
    if (! m_backgroundImage.isValid())
        juce::Logger::writeToLog ("ERROR: the editor's background image does not decode");

    // Compared as juce::Image handles: a texture that already holds this image is left as it is.
    if (m_backgroundTexture.getImage() != m_backgroundImage)
    {
        m_backgroundTexture.setEditor (this);
        m_backgroundTexture.setImage (m_backgroundImage);
    }

    // Frames read the root's background pointer, so it is set only under the render lock.
    const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
    m_glRoot.setBackgroundTexture (&m_backgroundTexture);
}

//==============================================================================
void ZuJuceEditorBase::listenToControl (ZuJuceControl& control)
{
    control.addListener (this);
}

void ZuJuceEditorBase::updateBoundControl (ZuJuceControl* control)
{
    if (control == nullptr)
        return;

    // Binding to ZJ_NO_PARAM_ID drops the control; binding to any other id adds it once, so this
    // path never lists a control twice.
    if (control->getParameterId() == ZJ_NO_PARAM_ID)
        m_boundControls.removeFirstMatchingValue (control);
    else
        m_boundControls.addIfNotAlreadyThere (control);
}

void ZuJuceEditorBase::showParameterChange (int parameterId)
{
    auto* processor = getProcessor();
    if (parameterId == ZJ_NO_PARAM_ID || processor == nullptr || ! processor->isShownInHints (parameterId))
        return;

    auto text = processor->getParameterName (parameterId);

    // Commands without a value to speak of show their bare name.
    const bool bareName = parameterId == processor->getUndoId() || parameterId == processor->getRedoId()
                          || parameterId == processor->getPresetNextId() || parameterId == processor->getPresetPrevId();
    if (! bareName)
        text << ": " << processor->getParameterText (parameterId);

    showStatusText (text, parameterId);
}

void ZuJuceEditorBase::showStatusText (const juce::String&, int) {}

//==============================================================================
void ZuJuceEditorBase::startGuiTimer()
{
    startTimer (guiTimerIntervalMs);
}

// Bounds change under the render lock because frames draw the cover. show true on a hidden cover
// goes through showOverlay, which also moves it back on top; show false on a visible cover only
// hides it; equal states change nothing.
void ZuJuceEditorBase::showDisabledCover (bool show)
{
    {
        const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
        m_cover.setBounds (getLocalBounds());
    }
    for (int state = 0; state < 4; ++state)
        m_cover.setStateColour (0x00000000, state);

    if (show && ! m_cover.isVisible())
        showOverlay (m_cover);
    else if (m_cover.isVisible() != show)
    {
        const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
        m_cover.setVisible (show);
    }
}

void ZuJuceEditorBase::renderBeforeChildren() {}

void ZuJuceEditorBase::renderProductOverlay() {}

void ZuJuceEditorBase::addOverlayLines (juce::StringArray&) {}

void ZuJuceEditorBase::updateFromProcessor()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    // The whole update is timed as the profiler's editorUpdateGuiItem.
    auto& item = processor->getProfiler().getItem (ZuJuceProfiler::editorUpdateGuiItem);
    item.start();

    {
        // Control values, the menu and the product's locked part change together between frames,
        // so a frame does not draw them halfway updated.
        const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
        refreshControlValues();
        updateMenuVisibility();
        updateProductLocked();
    }

    updateProductUnlocked();
    processor->clearChangedFlags();

    // The hint id is taken and reset before it is shown, so each recorded id is shown once.
    const int hintId = processor->getLastHintId();
    processor->setLastHintId (ZJ_NO_PARAM_ID);
    if (hintId != ZJ_NO_PARAM_ID)
        showParameterChange (hintId);

    // The refresh flag is cleared last; the tick calls this again only once the processor raises
    // it anew.
    processor->setGuiRefreshNeeded (false);
    item.stop();
}

void ZuJuceEditorBase::refreshControlValues()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    const int count = m_boundControls.size();
    for (int i = 0; i < count; ++i)
    {
        auto* control = m_boundControls.getUnchecked (i);
        const int id = control->getParameterId();
        if (id == ZJ_NO_PARAM_ID)
            continue;

        const float value = processor->getParameterRecord (id).value;
        // The false argument sets the value without notification, so controlValueChanged does not
        // send it back to the processor. Example: an inverted control with a parameter of 0.25
        // shows 0.75.
        control->setValue (control->isInverted() ? 1.0f - value : value, false);
    }
}

void ZuJuceEditorBase::updateMenuVisibility()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    const auto& record = processor->getParameterRecord (processor->getShowBaseMenuId());
    // This acts only on an update where ShowBaseMenu's changed flag is set; any non-zero value
    // opens the menu and zero closes it.
    if (record.changed != 0)
        m_menu.setOpen (record.value != 0.0f);
}

void ZuJuceEditorBase::setupProductControls() {}
void ZuJuceEditorBase::updateProductLocked() {}
void ZuJuceEditorBase::updateProductUnlocked() {}
void ZuJuceEditorBase::updateProductDisplay() {}
bool ZuJuceEditorBase::hasProfilingOptions() { return false; }
void ZuJuceEditorBase::addProductOptions (ZuJuceMenu&) {}
juce::StringArray ZuJuceEditorBase::getProductCredits() { return {}; }
void ZuJuceEditorBase::addProductItemsAfterCredits (ZuJuceMenu&) {}
void ZuJuceEditorBase::addProductCreditItems (ZuJuceMenu&) {}

void ZuJuceEditorBase::addTimecodeOption (ZuJuceMenu& menu)
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    // Static, so the list is built once and shared by every call.
    static const juce::StringArray choices { "Detect", "Off", "On" };
    menu.addSelectorItem ("Host Supports Timecode", processor->getTimecodeSupportId(), choices);
}

//==============================================================================
void ZuJuceEditorBase::controlValueChanged (ZuJuceControl* control)
{
    auto* processor = getProcessor();
    if (control == nullptr || processor == nullptr)
        return;

    const int id = control->getParameterId();
    if (id != ZJ_NO_PARAM_ID)
    {
        // Inverted controls send 1 - value: a control at 0.75 sets the parameter to 0.25.
        const float value = control->isInverted() ? 1.0f - control->getValue() : control->getValue();
        auto& record = processor->getParameterRecord (id);

        // Unordered: a NaN on either side counts as a change.
        if (! (value == record.value))
        {
            // A value typed or stepped outside a press has no gesture of its
            // own: open the host gesture for this set and close it again.
            const bool inGesture = record.gesture != 0;
            // The gesture flag is up during every setParam here. When no press had raised it, the
            // flag is cleared right after and endParameterGesture is called.
            record.gesture = 1;
            processor->setParam (id, value, false);
            if (! inGesture)
            {
                processor->getParameterRecord (id).gesture = 0;
                processor->endParameterGesture (id);
            }
        }
    }

    // This runs even when the value did not change: the profiler follows the stored value, and
    // ShowBaseMenu is set to 0.
    if (id == processor->getShowProfilingId())
    {
        const bool on = processor->getParameterRecord (id).value != 0.0f;
        processor->getProfiler().setEnabled (on);
        processor->setParam (processor->getShowBaseMenuId(), 0.0f, false);
    }
}

void ZuJuceEditorBase::controlGestureBegan (ZuJuceControl* control)
{
    auto* processor = getProcessor();
    if (control == nullptr || processor == nullptr)
        return;

    const int id = control->getParameterId();
    if (id != ZJ_NO_PARAM_ID)
    {
        processor->getParameterRecord (id).gesture = 1;
        processor->beginParameterGesture (id);
    }

    // Every press starts a new undo transaction named after the control, whether or not it is
    // bound.
    processor->beginNewTransaction (control->getName());
}

void ZuJuceEditorBase::controlGestureEnded (ZuJuceControl* control)
{
    auto* processor = getProcessor();
    if (control == nullptr || processor == nullptr)
        return;

    const int id = control->getParameterId();
    if (id != ZJ_NO_PARAM_ID)
    {
        // Mirrors controlGestureBegan: the flag is dropped and the host gesture closed, but no
        // transaction ends here.
        processor->getParameterRecord (id).gesture = 0;
        processor->endParameterGesture (id);
    }
}

//==============================================================================
void ZuJuceEditorBase::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);
    g.fillAll (juce::Colour (0xff808080));

    // A window shown again (by its host, or from the task bar) is exposed and
    // painted: its first frame is drawn now, not at the root's next poll.
    m_glRoot.updateScreenState();
}

void ZuJuceEditorBase::resized()
{
    // The editor's own area, wherever the editor sits in its parent.
    {
        // Frames read the root's bounds and the viewport flag, so both change under the render
        // lock; the menu and the no-OpenGL view are laid out outside it.
        const juce::ScopedLock renderLock (m_glRoot.getRenderLock());
        m_glRoot.setBounds (getLocalBounds());
        m_glRoot.setViewportRefreshPending();
    }
    m_menu.resized();

    if (m_noOpenGlView != nullptr)
        m_noOpenGlView->setBounds (getLocalBounds());
}

void ZuJuceEditorBase::timerCallback()
{
    // While a product constructor or detachProcessor holds the editor lock, the tick is skipped
    // instead of blocking the message thread.
    const juce::ScopedTryLock tryLock (m_editorLock);
    if (! tryLock.isLocked())
        return;

    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    // Frames read the setting through this copy: no settings access on the render thread.
    m_debugFeatures.store (readShowDebugFeatures(), std::memory_order_relaxed);

    if (processor->getProfiler().isEnabled())
        preparePluginFileInfo();

    showDisabledCover (processor->isPluginDisabled());

    // Values are copied only when the processor asked for it; the product display and the window
    // scaling run on every tick that has a processor.
    if (processor->isGuiRefreshNeeded())
        updateFromProcessor();

    updateProductDisplay();
    scaleWindowStep();
}

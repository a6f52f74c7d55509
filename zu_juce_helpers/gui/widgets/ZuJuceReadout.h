#pragma once

#include "gui/buttons/ZuJuceScalableButton.h"

/**
    A composite display: a title, a value and two small sub-values (left and
    right, hidden until shown) over two full-size image parts (background
    and outline), every part a control of the family drawn as a GL child.

    Layout, with height h, width w and margin m: the parts' area is split
    2 : 1 (top = 2 (h - 3m) / 3, bottom = the rest); orientation 0 puts the
    title (bottom high) above the value (top high), orientation 1 the value
    above the title; with an empty title and no sub-value shown the value
    fills the read-out less the margin. The sub-values share the lower band.

    The two images are the product's "ReadoutBackground" and
    "ReadoutOutline"; without them the background is dark grey and the
    outline a one-pixel border. The parts take no mouse events: the read-out
    itself tells its listeners when the mouse enters and leaves.

    Seams: setTitle, setValueText, setSubValueText, setSubValueVisible,
    setMargin, setOrientation and the colour setters; the parts themselves
    (getValuePart ...) for anything else of a button.

    Threads: the message thread; bounds and texts change under the root's
    render lock (the parts' own setters take it). The parts draw on the
    render thread as children; the read-out itself draws nothing.

    @see ZuJuceReadoutEdit
*/
class ZuJuceReadout : public ZuJuceControl
{
public:
    /** Told of the mouse entering and leaving; not owned, last added first. */
    class ReadoutListener
    {
    public:
        virtual ~ReadoutListener() = default;
        virtual void readoutMouseEntered (ZuJuceReadout*, const juce::MouseEvent&) {}
        virtual void readoutMouseExited (ZuJuceReadout*, const juce::MouseEvent&) {}
    };

    /** Margin 3, orientation 0. */
    explicit ZuJuceReadout (const juce::String& name);
    ~ZuJuceReadout() override;

    //==============================================================================
    /** The value's text colour: b when its state is 0, a when 1. */
    virtual void setValueColours (juce::uint32 a, juce::uint32 b);

    /** The same for sub-value 0 (left) or 1 (right); other indexes: nothing. */
    virtual void setSubValueColours (int index, juce::uint32 a, juce::uint32 b);

    /** The value part's normal and dimmed alphas. */
    virtual void setValueAlphas (float normal, float dimmed);

    //==============================================================================
    void setTitle (const juce::String& title);
    juce::String getTitle() const { return m_title.getText(); }
    void setValueText (const juce::String& text);

    /** Index 0 left, 1 right; other indexes: nothing. */
    void setSubValueText (int index, const juce::String& text);
    void setSubValueVisible (int index, bool visible);

    void setMargin (int margin);
    int getMargin() const noexcept { return m_margin; }

    /** 0 title above the value, 1 value above the title; other values leave
        them where they are. */
    void setOrientation (int orientation);
    int getOrientation() const noexcept { return m_orientation; }

    void addReadoutListener (ReadoutListener* listener);
    void removeReadoutListener (ReadoutListener* listener);

    //==============================================================================
    ZuJuceScalableButton& getBackgroundPart() noexcept { return m_background; }
    ZuJuceScalableButton& getBorderPart() noexcept { return m_border; }
    ZuJuceButton& getTitlePart() noexcept { return m_title; }
    ZuJuceButton& getValuePart() noexcept { return m_value; }

    /** 0 left, anything else right. */
    ZuJuceButton& getSubValuePart (int index) noexcept { return index == 0 ? m_subLeft : m_subRight; }

    //==============================================================================
    /** The read-out's editor, then every part's. */
    void setEditor (ZuOglEditor* editor) override;

    /** The layout (class notes); the setters that change it call it. */
    void resized() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    juce::String getTypeName() const override { return "ZuJuceReadout"; }

private:
    using Callback = void (ReadoutListener::*) (ZuJuceReadout*, const juce::MouseEvent&);
    void callReadoutListeners (Callback callback, const juce::MouseEvent& event);

    ZuJuceScalableButton m_border;
    ZuJuceScalableButton m_background;
    ZuJuceButton m_title;
    ZuJuceButton m_value;
    ZuJuceButton m_subLeft;
    ZuJuceButton m_subRight;
    int m_margin = 3;
    int m_orientation = 0;
    juce::Array<ReadoutListener*> m_readoutListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJuceReadout)
};

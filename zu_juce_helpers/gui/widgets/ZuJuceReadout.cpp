/*
 * Builds a read-out from six child parts, two image parts and four text parts, and lays them out.
 * The constructor fixes the parts' looks and their stacking order. setEditor hands the editor to
 * every part and then gives the text parts fonts from the root, and resized places the parts. The
 * setters that change what the layout depends on (title, sub-value visibility, margin,
 * orientation) call resized themselves. Mouse enter and exit on the read-out go to its listeners,
 * last added first.
 */
#include "gui/widgets/ZuJuceReadout.h"

#include "gui/opengl/ZuJuceColourRoutines.h"
#include "gui/controls/ZuJuceListenerCalls.h"
#include "gui/opengl/ZuOglComponent.h"

namespace
{
constexpr juce::uint32 plainBackgroundColour = 0xFF262626;
constexpr juce::uint32 titleColour = 0xFFA0A0A0;

/** A text part: no fill of its own, a text in every state. */
void makeTextPart (ZuJuceButton& part, juce::uint32 textColour)
{
    // With no fill of its own, the part draws only its text over the background part. It takes no
    // clicks, so the mouse stays with the read-out.
    part.setStateColour (ZJ_NO_COLOUR, 4);
    part.setStateTextColour (textColour, 4);
    part.setInterceptsMouseClicks (false, false);
}

/** The part's font from the root, unless its owner chose one. */
void giveFont (ZuJuceButton& part, ZuOglComponent* root, int slot)
{
    // Nothing happens without a root, and a font the owner already set is never replaced. The font
    // is set under the render lock, and fontChanged is called only after the lock is released.
    if (root != nullptr && part.getFont() == nullptr)
    {
        {
            const ZuOglComponentUser::ScopedRenderLock lock (part);
            part.setFont (root->getFont (slot));
        }
        part.fontChanged();
    }
}
} // namespace

ZuJuceReadout::ZuJuceReadout (const juce::String& name)
    : ZuJuceControl (name),
      m_border (name + ":Border", "ReadoutOutline"),
      m_background (name + ":Background", "ReadoutBackground"),
      m_title (name + ":Title"),
      m_value (name + ":Value"),
      m_subLeft (name + ":SubLValue"),
      m_subRight (name + ":SubRValue")
{
    // Without the product's pictures: a dark background and a plain outline.
    if (! m_background.hasStateImage (0))
        m_background.setStateColour (plainBackgroundColour, 4);
    if (! m_border.hasStateImage (0))
    {
        // With no fill, the border flag leaves only the one-pixel outline.
        m_border.setStateColour (ZJ_NO_COLOUR, 4);
        m_border.setBorder (true);
    }

    for (auto* image : { &m_background, &m_border })
        image->setInterceptsMouseClicks (false, false);
    makeTextPart (m_title, titleColour);
    makeTextPart (m_value, 0xFFFFFFFF);
    makeTextPart (m_subLeft, titleColour);
    makeTextPart (m_subRight, titleColour);
    m_subLeft.setVisible (false);
    m_subRight.setVisible (false);

    // Children are added in this order, so the background is drawn first and the texts over both
    // images. All six start hidden; then every part except the two sub-values is shown.
    for (juce::Component* part : { (juce::Component*) &m_background, (juce::Component*) &m_border, (juce::Component*) &m_title, (juce::Component*) &m_value, (juce::Component*) &m_subLeft, (juce::Component*) &m_subRight })
        addChildComponent (part);
    m_background.setVisible (true);
    m_border.setVisible (true);
    m_title.setVisible (true);
    m_value.setVisible (true);
}

ZuJuceReadout::~ZuJuceReadout() = default;

//==============================================================================
void ZuJuceReadout::setValueColours (juce::uint32 a, juce::uint32 b)
{
    m_value.setStateTextColour (b, 0);
    m_value.setStateTextColour (a, 1);
}

void ZuJuceReadout::setSubValueColours (int index, juce::uint32 a, juce::uint32 b)
{
    // Other indexes are ignored, because getSubValuePart would send any of them to the right part.
    if (index != 0 && index != 1)
        return;
    auto& part = getSubValuePart (index);
    part.setStateTextColour (b, 0);
    part.setStateTextColour (a, 1);
}

void ZuJuceReadout::setValueAlphas (float normal, float dimmed)
{
    m_value.setNormalAlpha (normal);
    m_value.setDimmedAlpha (dimmed);
}

//==============================================================================
void ZuJuceReadout::setTitle (const juce::String& title)
{
    m_title.setText (title, 4);
    // An empty or non-empty title switches between the full-size value layout and the split
    // layout.
    resized();
}

void ZuJuceReadout::setValueText (const juce::String& text)
{
    // The value text does not take part in the layout, so there is no resized here.
    m_value.setText (text, 4);
}

void ZuJuceReadout::setSubValueText (int index, const juce::String& text)
{
    if (index == 0 || index == 1)
        getSubValuePart (index).setText (text, 4);
}

void ZuJuceReadout::setSubValueVisible (int index, bool visible)
{
    if (index != 0 && index != 1)
        return;
    getSubValuePart (index).setVisible (visible);
    resized();
}

void ZuJuceReadout::setMargin (int margin)
{
    m_margin = margin;
    resized();
}

void ZuJuceReadout::setOrientation (int orientation)
{
    m_orientation = orientation;
    resized();
}

void ZuJuceReadout::addReadoutListener (ReadoutListener* listener)
{
    // Null is ignored, and a listener already present is not added twice.
    if (listener != nullptr)
        m_readoutListeners.addIfNotAlreadyThere (listener);
}

void ZuJuceReadout::removeReadoutListener (ReadoutListener* listener)
{
    m_readoutListeners.removeAllInstancesOf (listener);
}

//==============================================================================
void ZuJuceReadout::setEditor (ZuOglEditor* editor)
{
    ZuJuceControl::setEditor (editor);
    for (auto* part : { (ZuJuceButton*) &m_background, (ZuJuceButton*) &m_border, &m_value, &m_title, &m_subLeft, &m_subRight })
        part->setEditor (editor);

    // getRoot may give null here; giveFont then does nothing, and the fonts can be given by a
    // later setEditor.
    auto* root = getRoot();
    giveFont (m_title, root, ZuOglComponent::fontText12);
    giveFont (m_value, root, ZuOglComponent::fontText20);
    giveFont (m_subLeft, root, ZuOglComponent::fontText10);
    giveFont (m_subRight, root, ZuOglComponent::fontText10);
}

void ZuJuceReadout::resized()
{
    const int w = getWidth(), h = getHeight(), m = m_margin;
    // Example: h 60 and m 3 leave an area of 51, so top is 34 and bottom is 17. Orientation 0 puts
    // the title at y 3 (17 high) and the value at y 23 (34 high), ending at 57 = h - m.
    const int top = 2 * (h - 3 * m) / 3;
    const int bottom = (h - 3 * m) - top;

    // All bounds change under the render lock, so a frame never sees the parts half moved.
    const ScopedRenderLock lock (*this);
    m_background.setBounds (0, 0, w, h);
    m_border.setBounds (0, 0, w, h);

    if (m_title.getText().isEmpty() && ! m_subLeft.isVisible() && ! m_subRight.isVisible())
    {
        m_value.setBounds (m, m, w - 2 * m, h - 2 * m);
    }
    else if (m_orientation == 0)
    {
        m_title.setBounds (m, m, w - 2 * m, bottom);
        m_value.setBounds (m, bottom + 2 * m, w - 2 * m, top);
    }
    else if (m_orientation == 1)
    {
        m_value.setBounds (m, m, w - 2 * m, top);
        m_title.setBounds (m, top + 2 * m, w - 2 * m, bottom);
    }

    // The sub-values are placed on every layout, whether or not they are shown. With w 100 and m
    // 3, left is at x 3 and right at x 53, each 47 wide, both at y top + 2m.
    m_subLeft.setBounds (m, top + 2 * m, w / 2 - m, bottom);
    m_subRight.setBounds (w / 2 + m, top + 2 * m, w / 2 - m, bottom);
}

//==============================================================================
void ZuJuceReadout::callReadoutListeners (Callback callback, const juce::MouseEvent& event)
{
    // Each listener's member function from callback is called with this read-out and the event.
    callListenersLastFirst (*this, m_readoutListeners, [&] (ReadoutListener& l) { (l.*callback) (this, event); });
}

void ZuJuceReadout::mouseEnter (const juce::MouseEvent& event)
{
    callReadoutListeners (&ReadoutListener::readoutMouseEntered, event);
}

void ZuJuceReadout::mouseExit (const juce::MouseEvent& event)
{
    callReadoutListeners (&ReadoutListener::readoutMouseExited, event);
}

/*
 * Hosts the plug-in's JUCE editor inside the host's view container. CreateViewContainer builds a
 * wrapper component around the processor's editor and puts it on the host's native window.
 * DeleteViewContainer takes the wrapper down and destroys it. The wrapper resizes itself, and the
 * host container, when the editor changes size. It also forwards mouse gestures on parameter
 * controls to the host, with the host's and JUCE's modifiers merged into one mask. Highlight
 * requests from the host reach the editor through SetControlHighlightInfo.
 */
#include "JuceAAX_GUI.h"

#include "JuceAAX_Processor.h"

#include "AAX_IViewContainer.h"

namespace AAXClasses
{

namespace
{
constexpr int32_t nativeWindowType = 3;
// These are bits of the modifier mask exchanged with the host; control sets two bits at once.
constexpr uint32_t shiftBit = 1, controlBits = 8 | 2, altBit = 4, rightButtonBit = 16;
} // namespace

JuceAAX_GUI::JuceAAX_GUI() = default;

JuceAAX_GUI::~JuceAAX_GUI()
{
    // Removes the wrapper from the desktop before it is destroyed, so the reset that follows finds
    // nothing left.
    DeleteViewContainer();
    m_content.reset();
}

AAX_Result JuceAAX_GUI::NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result)
{
    // The message pump gets the first chance to answer a query; only what it refuses goes to the
    // base class.
    return m_messagePump.answer (iid, result) ? AAX_SUCCESS : AAX_CEffectGUI::NonDelegatingQueryInterface (iid, result);
}

JuceAAX_Processor* JuceAAX_GUI::processorObject() const
{
    // Null when the effect parameters are not a JuceAAX_Processor, which the callers below treat
    // as nothing to do.
    return dynamic_cast<JuceAAX_Processor*> (GetEffectParameters());
}

juce::Colour JuceAAX_GUI::highlightColour (int32_t index) noexcept
{
    // Indices 0 to 3 give red, blue, green and yellow; any other index, negative ones included,
    // gives black.
    switch (index)
    {
        case 0:
            return juce::Colour (0xFFFF0000);
        case 1:
            return juce::Colour (0xFF0000FF);
        case 2:
            return juce::Colour (0xFF008000);
        case 3:
            return juce::Colour (0xFFFFFF00);
        default:
            return juce::Colour (0xFF000000);
    }
}

AAX_Result JuceAAX_GUI::GetViewSize (zu::aax::ViewSize* size) const
{
    if (m_content == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (size == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    size->height = (float) m_content->getHeight();
    size->width = (float) m_content->getWidth();
    return AAX_SUCCESS;
}

AAX_Result JuceAAX_GUI::SetControlHighlightInfo (const char* parameterId, bool isHighlighted, int32_t colour)
{
    // Highlights need a live editor, so the call fails before CreateViewContents or after
    // DeleteViewContainer.
    if (m_content == nullptr || m_content->editor() == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Bypass has no control in the editor, so its highlight is accepted and ignored.
    if (JuceAAX_Processor::isBypassId (parameterId))
        return AAX_SUCCESS;

    juce::AudioProcessorEditor::ParameterControlHighlightInfo info;
    info.parameterIndex = JuceAAX_Processor::paramIndexFromId (processorObject(), parameterId);
    info.isHighlighted = isHighlighted;
    info.suggestedColour = highlightColour (colour);
    m_content->editor()->setControlHighlight (info);
    return AAX_SUCCESS;
}

int JuceAAX_GUI::getWin32Modifiers() const
{
    auto* container = GetViewContainer();
    if (container == nullptr)
        return 0;
    uint32_t mask = 0;
    // The result of GetModifiers is ignored; on failure the mask stays 0 and no modifiers are
    // reported.
    container->GetModifiers (&mask);
    // Only shift and alt pass through: a mask of 8|2|1, control and shift, gives 1.
    return (int) (mask & (shiftBit | altBit));
}

void JuceAAX_GUI::CreateViewContents()
{
    // An existing wrapper is kept, so the editor is made once per create and delete cycle.
    if (m_content != nullptr)
        return;
    if (auto* processor = processorObject())
        m_content = std::make_unique<ContentWrapperComponent> (*this, processor->processor());
}

void JuceAAX_GUI::CreateViewContainer()
{
    CreateViewContents();
    auto* container = GetViewContainer();
    if (container == nullptr || m_content == nullptr)
        return;
    void* window = container->GetPtr();
    // Only a non-null window of the native type is used; otherwise the contents exist but stay off
    // the desktop.
    if (window == nullptr || container->GetType() != nativeWindowType)
        return;

    m_content->setVisible (true);
    m_content->addToDesktop (0, window);
}

void JuceAAX_GUI::DeleteViewContainer()
{
    if (m_content == nullptr)
        return;
    // The host window is left alone; the wrapper is taken off it and destroyed, so the next
    // CreateViewContainer builds a new editor.
    m_content->removeFromDesktop();
    m_content.reset();
}

//==============================================================================
JuceAAX_GUI::ContentWrapperComponent::ContentWrapperComponent (JuceAAX_GUI& owner, juce::AudioProcessor& processor)
    : m_owner (owner),
      m_processor (processor)
{
    setOpaque (true);
    setBroughtToFrontOnMouseClick (true);

    // The editor may be null, and the wrapper is then an empty black component with no size.
    m_editor.reset (processor.createEditorIfNeeded());
    if (m_editor != nullptr)
    {
        addAndMakeVisible (*m_editor);
        setBounds (m_editor->getLocalBounds());
        // Listening deeply catches clicks on the editor's child controls, which forward maps to
        // parameters.
        m_editor->addMouseListener (this, true);
    }
}

JuceAAX_GUI::ContentWrapperComponent::~ContentWrapperComponent()
{
    if (m_editor != nullptr)
    {
        // Open menus and the mouse listener are dropped, and the processor is told, before the
        // editor is destroyed.
        juce::PopupMenu::dismissAllActiveMenus();
        m_editor->removeMouseListener (this);
        m_processor.editorBeingDeleted (m_editor.get());
    }
    m_editor.reset();
}

void JuceAAX_GUI::ContentWrapperComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void JuceAAX_GUI::ContentWrapperComponent::childBoundsChanged (juce::Component*)
{
    if (m_editor == nullptr)
        return;
    // Keeps the wrapper's position, takes the editor's size, then tells the host so its window
    // follows.
    setBounds (getX(), getY(), m_editor->getWidth(), m_editor->getHeight());
    // Without a container there is nobody to tell.
    if (auto* container = m_owner.GetViewContainer())
        container->SetViewSize (zu::aax::ViewSize { (float) m_editor->getHeight(), (float) m_editor->getWidth() });
}

void JuceAAX_GUI::ContentWrapperComponent::mouseDown (const juce::MouseEvent& event) { forward (event, Gesture::down); }
void JuceAAX_GUI::ContentWrapperComponent::mouseDrag (const juce::MouseEvent& event) { forward (event, Gesture::drag); }
void JuceAAX_GUI::ContentWrapperComponent::mouseUp (const juce::MouseEvent& event) { forward (event, Gesture::up); }

void JuceAAX_GUI::ContentWrapperComponent::forward (const juce::MouseEvent& event, Gesture gesture)
{
    auto* container = m_owner.GetViewContainer();
    auto* processor = m_owner.processorObject();
    if (container == nullptr || m_editor == nullptr || processor == nullptr || event.eventComponent == nullptr)
        return;

    // A component that is not a parameter control yields an index with no id, and the gesture is
    // dropped.
    const int index = m_editor->getControlParameterIndex (*event.eventComponent);
    const char* id = processor->paramIdAtIndex (index);
    if (id == nullptr)
        return;

    // The host's current modifiers form the base and JUCE's are ORed in: control with a right
    // click on a mask of 0 gives 8|2|16, that is 26.
    uint32_t mask = 0;
    container->GetModifiers (&mask);
    const auto& mods = event.mods;
    if (mods.isAltDown())
        mask |= altBit;
    if (mods.isCtrlDown())
        mask |= controlBits;
    if (mods.isShiftDown())
        mask |= shiftBit;
    if (mods.isRightButtonDown())
        mask |= rightButtonBit;

    // The host's answer to each gesture is ignored.
    switch (gesture)
    {
        case Gesture::down:
            container->HandleParameterMouseDown (id, mask);
            break;
        case Gesture::drag:
            container->HandleParameterMouseDrag (id, mask);
            break;
        case Gesture::up:
            container->HandleParameterMouseUp (id, mask);
            break;
    }
}

} // namespace AAXClasses

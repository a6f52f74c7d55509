#pragma once

#include "AAX_CEffectGUI.h"
#include "ZuAaxMessagePumpPart.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace AAXClasses
{

class JuceAAX_Processor;

/** The view object of one AAX instance: one JUCE component that holds the
    product editor, opened in the host's native window, with the host's view
    size kept in step with the editor's size, parameter mouse gestures handed
    to the host and the host's highlight requests handed to the editor.
    On Linux no JUCE peer takes modifier keys from outside; the host's
    modifiers still reach the gestures and getWin32Modifiers.

    Threads: the host's user-interface thread only, which is JUCE's message
    thread for these components.
*/
class JuceAAX_GUI : public AAX_CEffectGUI
{
public:
    JuceAAX_GUI();
    ~JuceAAX_GUI() override;

    /** Also answers the message pump (ZuAaxMessagePump). */
    AAX_Result NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result) override;
    AAX_Result GetViewSize (zu::aax::ViewSize* size) const override;
    AAX_Result SetControlHighlightInfo (const char* parameterId, bool isHighlighted, int32_t colour) override;

    /** The host's shift (1) and alt (4) keys, or 0 without a view container. */
    int getWin32Modifiers() const;

    /** The colour of the host's highlight index: red, blue, green, yellow, else black. */
    static juce::Colour highlightColour (int32_t index) noexcept;

    /** The component the host's window holds (null until the contents exist). */
    juce::Component* content() const noexcept { return m_content.get(); }

    /** The product editor inside the component, placed in the host's window. */
    class ContentWrapperComponent : public juce::Component
    {
    public:
        ContentWrapperComponent (JuceAAX_GUI& owner, juce::AudioProcessor& processor);
        ~ContentWrapperComponent() override;

        juce::AudioProcessorEditor* editor() const noexcept { return m_editor.get(); }

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void childBoundsChanged (juce::Component* child) override;

    private:
        enum class Gesture
        {
            down,
            drag,
            up
        };
        void forward (const juce::MouseEvent& event, Gesture gesture);

        std::unique_ptr<juce::AudioProcessorEditor> m_editor;
        JuceAAX_GUI& m_owner;
        juce::AudioProcessor& m_processor;
    };

protected:
    void CreateViewContents() override;
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

private:
    JuceAAX_Processor* processorObject() const;

    juce::ScopedJuceInitialiser_GUI m_juceHold;
    ZuAaxMessagePumpPart m_messagePump { *this };
    std::unique_ptr<ContentWrapperComponent> m_content;
};

} // namespace AAXClasses

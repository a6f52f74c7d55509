#pragma once

#include <gui/fonts/ZuJuceOglFontUser.h>
#include <gui/opengl/ZuOglChildComponent.h>
#include <gui/opengl/ZuOglComponent.h>
#include <gui/opengl/ZuOglComponentTexture.h>

#include <string>
#include <vector>

namespace zu::test
{

/** Writes what the frame asks of it into a shared log ("A paint", "A over",
    "A release") and keeps the elapsed times it was given. */
class LoggingChild : public ZuOglChildComponent
{
public:
    LoggingChild (const juce::String& name, std::vector<std::string>& log)
        : ZuOglChildComponent (name), m_log (log) {}

    void paintGL (juce::uint32 elapsedMs) override
    {
        m_log.push_back (getName().toStdString() + " paint");
        elapsed.push_back (elapsedMs);
        inRenderDuringPaint = isInRender();
    }

    void paintOverChildrenGL (juce::uint32) override { m_log.push_back (getName().toStdString() + " over"); }
    void releaseGL() override { m_log.push_back (getName().toStdString() + " release"); }

    std::vector<juce::uint32> elapsed;
    bool inRenderDuringPaint = false;

private:
    std::vector<std::string>& m_log;
};

/** Fills its bounds in one colour. */
class FillChild : public ZuOglChildComponent
{
public:
    explicit FillChild (juce::uint32 colourToUse) : ZuOglChildComponent ("fill"), colour (colourToUse) {}
    void paintGL (juce::uint32) override { fillRect (getLocalBounds(), colour); }

    juce::uint32 colour;
};

/** Fills its bounds in one colour with juce::Graphics (software paints). */
struct SoftwareFill : juce::Component
{
    explicit SoftwareFill (juce::Colour colourToUse) : colour (colourToUse) {}
    void paint (juce::Graphics& g) override { g.fillAll (colour); }

    juce::Colour colour;
};

/** Draws its texture over its bounds each frame; the root deletes it when the context closes. */
class TextureChild : public ZuOglChildComponent
{
public:
    TextureChild() : ZuOglChildComponent ("texture") {}

    void setEditor (ZuOglEditor* editor) override
    {
        ZuOglChildComponent::setEditor (editor);
        texture.setEditor (editor);
    }

    void paintGL (juce::uint32) override
    {
        texture.upload (getRoot());
        if (texture.getTextureName() != 0)
            texture.draw (getLocalBounds());
    }

    ZuOglComponentTexture texture;
};

/** A text in the user's font, set by a writer under the render lock. */
class TextChild : public ZuOglChildComponent,
                  public ZuJuceOglFontUser
{
public:
    TextChild() : ZuOglChildComponent ("text") {}

    void setText (const juce::String& newText)
    {
        const ScopedRenderLock lock (*this);
        m_text = newText;
    }

    void paintGL (juce::uint32) override { drawTextWithOwnFont (m_text, getLocalBounds()); }

private:
    juce::String m_text;
};

} // namespace zu::test

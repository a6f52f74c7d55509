#pragma once

#include "core/observers/ZuJuceObserverComplexSpectrum.h"
#include "gui/displays/SurroundDynamicDisplayBackground.h"
#include "gui/displays/ZuJuceFrameBuffer.h"
#include "gui/meters/ZuJuceDynamicDisplay.h"
#include "gui/opengl/ZuOglChildComponent.h"
#include "gui/opengl/ZuOglComponentTexture.h"

/**
    The sound field of a surround or immersive bus as a glowing haze inside
    the speaker circle. Every bin of the latest multichannel spectrum (the
    observer, a ZuJuceObserverComplexSpectrum) throws six particles from the
    direction of its loudest channel towards another of its four loudest,
    coloured by the speakers' colours and added into an off-screen target
    that fades a little every frame, so that the haze leaves trails.

    Channels 0 to 10 are the speakers L, R, Ls, Rs, Lsr, Rsr, C and the four
    tops; a channel past 10 throws nothing. Between Ls and Rs, Lsr and Rsr
    and the rear tops the haze passes behind the listener.

    The particles' random numbers come from a juce::Random of the display's
    own (getRandom), seeded randomly at construction; tests seed it.

    Threads: construction, setObserver, the speaker and colour setters and
    the timer on the message thread (the setters that change what frames
    read take the root's render lock); paintGL and the particle generator on
    the render thread inside a frame. The frame keeps its spectrum in a
    store of its own that it reuses (no allocation in a steady frame).
*/
class SpatialHazeDynamicDisplay : public SurroundDynamicDisplayBackground,
                                  public ZuJuceDynamicDisplay,
                                  public ZuOglChildComponent,
                                  private juce::Timer
{
public:
    static constexpr int numSpeakerColours = 11;
    static constexpr int particlesPerBin = 6;

    explicit SpatialHazeDynamicDisplay (const juce::String& name = "SpatialHazeDynamicDisplay");
    ~SpatialHazeDynamicDisplay() override;

    /** The layout's speakers, LFE left out (under the render lock). */
    void showLayout (int routingLayout);

    void setSpeakerColour (int channel, juce::uint32 colour);
    juce::uint32 getSpeakerColour (int channel) const noexcept;

    /** The seam of the particles' random numbers. */
    juce::Random& getRandom() noexcept { return m_random; }

    /** The size of a whole particle: width / 375 × the particle texture's width. */
    float getParticleSize() const noexcept;

    /** The directions of the generator (radians) by channel 0 to 10, for a
        speaker count: up to 6, 7 or 8, 9 or more. */
    static float channelAzimuth (int channel, int speakerCount) noexcept;

    /** The height speakers as dots when shown: for 12 channels (11 or 12
        speakers, the LFE left out or not) four at (±c, ±c) from the centre,
        c = sqrt 2 / 3 × radius (colours of channels 7 to 10), for 10
        channels (9 or 10 speakers) two at (∓2/3 × radius, 0) (channels 7
        and 8); each a circle of radius 3 (17 points), filled,
        then outlined. Nothing for other speaker counts (render thread). */
    void paintHeightDots();
    void setHeightDotsShown (bool shown) noexcept { m_heightDotsShown.store (shown, std::memory_order_relaxed); }

    /** Components linked to the display: a line in the colour from the
        circle's centre towards each one's centre, cut at the circle when
        shortened. The components are not owned; they share a top-level
        component with the display and must outlive the link (or be unlinked). */
    void setLinkedComponents (std::vector<juce::Component*> components, bool shortenToRadius, juce::uint32 colour);

    /** The linked components' lines, under the link lock: horizontal and
        vertical ones as 1-pixel rectangles, others as GL lines (render thread). */
    void paintConnectionLines();

    //==============================================================================
    /** Hooks of derived displays: after the background, after the last
        particle (inside the target), at the end of the frame; empty. */
    virtual void paintAfterBackground() {}
    virtual void paintAfterParticles() {}
    virtual void paintAtEnd() {}

    /** Six particles of one bin, from its four loudest channels (loudest
        first; a channel past 10 for none) and their powers. */
    virtual void generateParticles (const std::array<int, 4>& channels, const std::array<double, 4>& powers);

    void setEditor (ZuOglEditor* editor) override;
    void paintGL (juce::uint32 elapsedMs) override;
    void releaseGL() override;
    void resized() override;

    ZuJuceFrameBuffer& getFrameBuffer() noexcept { return m_frameBuffer; }

protected:
    /** One particle quad (render thread). */
    virtual void drawParticle (juce::Point<float> centre, float size, juce::uint32 colour);

private:
    void timerCallback() override;
    static juce::Image makeParticleImage();

    double m_lastScale = 1.0;
    std::atomic<bool> m_scaleChanged { false };
    std::atomic<bool> m_heightDotsShown { false };
    std::atomic<double> m_scale { 1.0 };
    std::array<std::atomic<juce::uint32>, numSpeakerColours> m_speakerColours;
    juce::Point<float> m_previousParticle;
    ZuJuceFrameBuffer m_frameBuffer;
    ZuOglComponentTexture m_particleTexture;
    ZuJuceObserverComplexSpectrum::ComplexStore::Ptr m_spectrum;
    juce::Random m_random;
    juce::CriticalSection m_linkLock;
    std::vector<juce::Component*> m_linked;
    bool m_shortenLinks = false;
    juce::uint32 m_linkColour = 0xFFFFFFFF;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpatialHazeDynamicDisplay)
};

/*
 * Draws a sound field as particles. Each frame, paintGL draws the speaker circle and fades an
 * off-screen target with translucent black. It then ranks the four loudest channels of every
 * spectrum bin after the first and passes them to generateParticles. That method places
 * particlesPerBin particles between a source and a target direction and draws each one with the
 * soft texture made at construction. The target is then added over the disc, so earlier particles
 * leave fading trails. A half-second message-thread timer hands the display scale to the render
 * thread through m_scale and the m_scaleChanged flag. Layout and geometry change only under the
 * render lock, and the links only under the link lock.
 */
#include "gui/displays/SpatialHazeDynamicDisplay.h"

#include "gui/displays/DisplayUpdater.h"
#include "gui/opengl/ZuJuceColourRoutines.h"
#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglFunctions.h"

using namespace juce::gl;

namespace
{
constexpr int particleImageSize = 32;
// Period of the timer that polls the display scale; a scale change reaches the frame buffer at
// most this long after it happens.
constexpr int scaleTimerMs = 500;
constexpr juce::uint32 fadeColour = 0x14000000; // black at alpha 20: the trails fade
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// L, R, Ls, Rs, Lsr, Rsr, C, then the tops.
constexpr juce::uint32 defaultSpeakerColours[SpatialHazeDynamicDisplay::numSpeakerColours] = {
    0xFFFF5040,
    0xFF40A0FF,
    0xFFFFC040,
    0xFF40FFC0,
    0xFFFF40FF,
    0xFF8080FF,
    0xFFFFFFFF,
    0xFF90FF40,
    0xFFFF9040,
    0xFF40FF90,
    0xFFC080FF
};

// Any power below 1e-10, including the zero power of an empty slot, maps to -1e10 dB, so its
// weight in generateParticles clamps to zero; for example, a power of 1e-4 gives -80 dB.
double powerToDb (double power) noexcept
{
    return power < 1e-10 ? -1.0e10 : 20.0 * std::log10 (power);
}

float unitClamp (double x) noexcept
{
    return (float) juce::jlimit (0.0, 1.0, x);
}

/** A slot drawn in proportion to the weights; slot 0 when none is reached. */
int drawSlot (juce::Random& random, const std::array<double, 4>& weights, double sum) noexcept
{
    // Takes a uniform value in [0, sum) and subtracts the weights in slot order. With weights
    // {0.6, 0.3, 0, 0} and r = 0.7, the remainder is 0.1 after slot 0 and -0.2 after slot 1, so
    // slot 1 is returned.
    double r = (double) random.nextFloat() * sum;
    for (int i = 0; i < 4; ++i)
    {
        r -= weights[(size_t) i];
        if (r <= 0.0)
            return i;
    }
    // Reached only when rounding leaves r above zero after all four slots.
    return 0;
}

/** Whether going from channel a to b crosses behind the listener: -1 (A - 2 pi), +1 (A + 2 pi) or 0. */
int behindTurn (int from, int to) noexcept
{
    // For each listed pair, the ±2 pi offset makes the linear interpolation go through the rear.
    // For example, Ls to Rs with up to six speakers runs from -120° to 120° - 360° = -240°, and
    // its midpoint is -180°, directly behind.
    for (const auto& pair : { std::pair { 2, 3 }, std::pair { 4, 5 }, std::pair { 9, 10 } })
    {
        if (from == pair.first && to == pair.second)
            return -1;
        if (from == pair.second && to == pair.first)
            return 1;
    }
    return 0;
}
} // namespace

SpatialHazeDynamicDisplay::SpatialHazeDynamicDisplay (const juce::String& name)
    : ZuOglChildComponent (name)
{
    for (size_t i = 0; i < m_speakerColours.size(); ++i)
        m_speakerColours[i].store (defaultSpeakerColours[i], std::memory_order_relaxed);

    m_particleTexture.setImage (makeParticleImage());
    m_particleTexture.setSmooth (true);
    // Additive blending: overlapping particles brighten each other rather than cover each other.
    m_particleTexture.setBlend (true, GL_SRC_ALPHA, GL_ONE);
    startTimer (scaleTimerMs);
}

// Stops the scale timer before the members it writes are destroyed.
SpatialHazeDynamicDisplay::~SpatialHazeDynamicDisplay()
{
    stopTimer();
}

juce::Image SpatialHazeDynamicDisplay::makeParticleImage()
{
    // A soft white dot: alpha falls off from the centre as a Gaussian.
    juce::Image image (juce::Image::ARGB, particleImageSize, particleImageSize, true);
    const float half = (float) particleImageSize / 2.0f;
    for (int y = 0; y < particleImageSize; ++y)
        for (int x = 0; x < particleImageSize; ++x)
        {
            // Pixel centres normalised to -1..1 across the image.
            const float dx = ((float) x + 0.5f - half) / half, dy = ((float) y + 0.5f - half) / half;
            // The Gaussian is multiplied by a linear fall to zero at distance 1, so pixels at or
            // beyond the inscribed circle, such as the corners, get alpha 0. The four centre
            // pixels (dx = dy = -0.03125 or +0.03125) get about 0.992 × 0.956 ≈ 0.95.
            const float alpha = std::exp (-4.0f * (dx * dx + dy * dy)) * juce::jlimit (0.0f, 1.0f, 1.0f - std::sqrt (dx * dx + dy * dy));
            image.setPixelAt (x, y, juce::Colours::white.withAlpha (alpha));
        }
    return image;
}

void SpatialHazeDynamicDisplay::setEditor (ZuOglEditor* editor)
{
    ZuOglChildComponent::setEditor (editor);
    // The frame buffer and the particle texture need the same editor as the component before they
    // can be used in a frame.
    m_frameBuffer.setEditor (editor);
    m_particleTexture.setEditor (editor);
}

void SpatialHazeDynamicDisplay::showLayout (int routingLayout)
{
    // paintGL reads the speaker directions, so they change only while no frame runs.
    const ScopedRenderLock lock (*this);
    setSpeakersFromLayout (routingLayout);
}

void SpatialHazeDynamicDisplay::setSpeakerColour (int channel, juce::uint32 colour)
{
    // A channel outside 0..10 is ignored.
    if (juce::isPositiveAndBelow (channel, numSpeakerColours))
        m_speakerColours[(size_t) channel].store (colour, std::memory_order_relaxed);
}

juce::uint32 SpatialHazeDynamicDisplay::getSpeakerColour (int channel) const noexcept
{
    // A channel outside 0..10 reads as opaque black.
    return juce::isPositiveAndBelow (channel, numSpeakerColours) ? m_speakerColours[(size_t) channel].load (std::memory_order_relaxed) : 0xFF000000;
}

void SpatialHazeDynamicDisplay::resized()
{
    // The geometry is read by paintBackground and paintHeightDots on the render thread, hence the
    // lock.
    const ScopedRenderLock lock (*this);
    updateGeometry (getWidth(), getHeight());
}

void SpatialHazeDynamicDisplay::timerCallback()
{
    // The display under the component's centre decides the pixel scale.
    auto centre = getLocalBounds().getCentre();
    // Adds each component's position within its parent, walking up until the component that has no
    // parent, whose own position is not added.
    for (const juce::Component* c = this; c != nullptr && c->getParentComponent() != nullptr; c = c->getParentComponent())
        centre += c->getPosition();

    const double scale = displayScaleAt (centre);
    // Only a positive scale that differs from the last one is passed on. The release store
    // publishes m_scale to the acquire exchange in paintGL; m_lastScale is used only on this
    // thread.
    if (scale > 0.0 && scale != m_lastScale)
    {
        m_lastScale = scale;
        m_scale.store (scale, std::memory_order_relaxed);
        m_scaleChanged.store (true, std::memory_order_release);
    }
}

float SpatialHazeDynamicDisplay::getParticleSize() const noexcept
{
    // For example, a 750-pixel-wide display gives 750 / 375 × 32 = 64.
    return (float) getWidth() / 375.0f * (float) particleImageSize;
}

float SpatialHazeDynamicDisplay::channelAzimuth (int channel, int speakerCount) noexcept
{
    static constexpr float upToSix[] = { -30, 30, -120, 120, 0, 0, 0, 0, 0, 0, 0 };
    static constexpr float sevenOrEight[] = { -30, 30, -100, 100, -145, 145, 0, 0, 0, 0, 0 };
    static constexpr float nineOrMore[] = { -30, 30, -100, 100, -145, 145, 0, -90, 90, 0, 0 };
    // A channel outside 0..10 points straight ahead.
    if (! juce::isPositiveAndBelow (channel, numSpeakerColours))
        return 0.0f;
    // For example, channel 2 is -120° with five speakers, -100° with seven, and channel 7 is -90°
    // only from nine speakers on.
    const float* table = speakerCount <= 6 ? upToSix : (speakerCount <= 8 ? sevenOrEight : nineOrMore);
    return juce::degreesToRadians (table[channel]);
}

void SpatialHazeDynamicDisplay::releaseGL()
{
    m_frameBuffer.deleteTexture();
}

void SpatialHazeDynamicDisplay::paintGL (juce::uint32)
{
    const int width = getWidth(), height = getHeight();
    const auto observer = getObserver();
    auto* spectral = dynamic_cast<ZuJuceObserverComplexSpectrum*> (observer.get());
    auto* root = getRoot();
    // No frame is drawn without a size, a complex-spectrum observer and a root.
    if (width <= 0 || height <= 0 || spectral == nullptr || root == nullptr)
        return;

    // The exchange clears the flag, so a scale change resizes the target once.
    if (m_scaleChanged.exchange (false, std::memory_order_acquire))
        m_frameBuffer.setScale (m_scale.load (std::memory_order_relaxed));

    paintBackground (*this);
    paintAfterBackground();

    m_frameBuffer.begin (width, height);
    setCapability (GL_TEXTURE_2D, false);
    setCapability (GL_BLEND, true);
    setBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The target is not cleared: this translucent black over last frame's content makes the
    // trails.
    fillRect ({ 0, 0, width, height }, fadeColour);

    // Reuses m_spectrum as the store, so a steady frame does not allocate.
    spectral->readLatestSpectrum (m_spectrum);
    // Bin 0 is always skipped, so a single-bin spectrum draws no particles.
    if (m_spectrum != nullptr && m_spectrum->getNumBins() > 1)
    {
        m_particleTexture.upload (root);
        // Channels past 10 have no colour or direction and are not ranked.
        const int channels = juce::jmin (m_spectrum->getNumChannels(), numSpeakerColours);
        const int bins = m_spectrum->getNumBins();
        for (int bin = 1; bin < bins; ++bin)
        {
            // The four loudest present channels, loudest first; ties keep the earlier channel ahead.
            std::array<int, 4> loudest { 99, 99, 99, 99 };
            std::array<double, 4> powers {};
            for (int c = 0; c < channels; ++c)
            {
                const auto& z = m_spectrum->getChannelData (c)[bin];
                const double power = z.re * z.re + z.im * z.im;
                for (size_t slot = 0; slot < 4; ++slot)
                {
                    // An insertion into a list kept in descending power, with 99 marking an empty
                    // slot. A strict > keeps the earlier channel ahead on a tie. For example,
                    // powers c0 = 1, c1 = 4 and c2 = 4 end as {1, 2, 0, 99}; with fewer than four
                    // channels, the spare slots stay 99 with power 0.
                    if (loudest[slot] == 99 || power > powers[slot])
                    {
                        for (size_t k = 3; k > slot; --k)
                        {
                            loudest[k] = loudest[k - 1];
                            powers[k] = powers[k - 1];
                        }
                        loudest[slot] = c;
                        powers[slot] = power;
                        break;
                    }
                }
            }
            generateParticles (loudest, powers);
        }
    }
    paintAfterParticles();
    m_frameBuffer.end();

    // The target added over the disc.
    setColour (0xFFFFFFFF);
    setCapability (GL_BLEND, true);
    setBlendFunc (GL_SRC_ALPHA, GL_ONE);
    m_frameBuffer.bindTexture();
    m_frameBuffer.draw (getLocalBounds());
    // Restores plain alpha blending without textures for paintAtEnd.
    setCapability (GL_TEXTURE_2D, false);
    setBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    paintAtEnd();
}

void SpatialHazeDynamicDisplay::generateParticles (const std::array<int, 4>& channels, const std::array<double, 4>& powers)
{
    std::array<double, 4> dB {}, weights {};
    double sum = 0.0;
    int active = 0;
    for (size_t i = 0; i < 4; ++i)
    {
        dB[i] = powerToDb (powers[i]);
        // 0.006666667 is 1/150, so -100 dB gives weight 0 and -40 dB gives 0.4. Because the slots
        // are in descending power, the positive weights always come first.
        weights[i] = juce::jmax (0.0, (dB[i] + 100.0) * 0.006666667);
        sum += weights[i];
        active += weights[i] > 0.0 ? 1 : 0;
    }
    if (active == 0)
        return; // the loudest is at -100 dB or below: every particle would sit at the centre

    // Half the smaller side, in whole pixels: the distance for a particle at full level.
    const float scale = (float) juce::jmin (getWidth() / 2, getHeight() / 2);
    const float particleSize = getParticleSize();
    // Zero unless the other slots together outweigh the loudest. For example, weights {0.4, 0.3,
    // 0.3, 0.2} give 1.2 / 0.4 - 2 = 1, while {0.4, 0.2, 0, 0} give below zero and clamp to 0.
    const float spread = weights[0] > 0.0 ? unitClamp (sum / weights[0] - 2.0) : 0.0f;
    const int speakerCount = getSpeakerCount();
    // L and R equally loud beside C: the phantom centre sits exactly in front.
    std::array<int, 3> loudestThree { channels[0], channels[1], channels[2] };
    std::sort (loudestThree.begin(), loudestThree.end());
    const auto powerOf = [&] (int channel) { return powers[(size_t) (std::find (channels.begin(), channels.end(), channel) - channels.begin())]; };
    const bool phantomCentre = loudestThree == std::array<int, 3> { 0, 1, 6 } && powerOf (0) == powerOf (1);

    for (int particle = 0; particle < particlesPerBin; ++particle)
    {
        int s = 0, t = 0;
        // With one active slot, source and target are both slot 0. With two, the loudest throws
        // towards the second. With more, both are drawn by weight, and the target is redrawn up to
        // five times to differ from the source, yet may still equal it.
        if (active == 2)
            t = 1;
        else if (active > 2)
        {
            s = drawSlot (m_random, weights, sum);
            for (int attempt = 0; attempt < 5; ++attempt)
                if ((t = drawSlot (m_random, weights, sum)) != s)
                    break;
        }

        const int source = channels[(size_t) s];
        // Skips the empty-slot marker 99 and any channel past 10.
        if (source < 0 || source > 10)
            continue;
        const int target = channels[(size_t) t] >= 0 && channels[(size_t) t] <= 10 ? channels[(size_t) t] : source;

        // -50 dB maps to 0 and +50 dB to 1; at -20 dB the level is 0.3, which puts the particle 45
        // pixels out when scale is 150.
        const float sourceLevel = unitClamp ((dB[(size_t) s] + 50.0) * 0.01);
        const float d = sourceLevel * scale;
        // Also rejects NaN, so silent sources throw nothing.
        if (! (d > 0.0f))
            continue;

        const float from = channelAzimuth (source, speakerCount);
        const float to = channelAzimuth (target, speakerCount) + (float) behindTurn (source, target) * twoPi;

        float mix = unitClamp ((dB[(size_t) t] + 50.0) * 0.01) * scale;
        // Without spread, the target's share of the two distances sets the angle. For example, a
        // source at -20 dB (d = 45) and a target at -35 dB (22.5) give 22.5 / 67.5 = 1/3 of the
        // way to the target. Spread blends in a random share scaled by the target-to-source
        // distance ratio.
        mix = mix / (mix + d) * (1.0f - spread) + m_random.nextFloat() * mix / d * spread;
        float angle = (1.0f - mix) * from + mix * to;
        if (phantomCentre)
            angle = 0.0f;

        // Angle 0 is straight up from the component's centre, and angles grow clockwise.
        const juce::Point<float> position ((float) getWidth() / 2.0f + std::sin (angle) * d, (float) getHeight() / 2.0f - std::cos (angle) * d);
        const auto hue = interpolateColour (getSpeakerColour (source), getSpeakerColour (target), mix);
        // The weight is sourceLevel × 0.15, so at most 0.15 even for the loudest particle.
        const auto colour = interpolateColour (0xFF000000, hue, sourceLevel * 0.15f);

        // A particle is drawn smaller the closer it lands to the previous one, even across bins
        // and frames. One at the same spot gets size 0 and is skipped by drawParticle.
        float sizeFactor = particleSize > 0.0f ? juce::jmin (position.getDistanceFrom (m_previousParticle), particleSize) / particleSize : 0.0f;
        // Centre particles in the upper half shrink near straight ahead: |angle × 10| clamped to
        // 0.3..1, so an angle of 0.05 gives at most 0.5.
        if (source == 6 && position.y < (float) getHeight() / 2.0f)
            sizeFactor = juce::jmin (sizeFactor, juce::jlimit (0.3f, 1.0f, std::abs (angle * 10.0f)));
        m_previousParticle = position;
        drawParticle (position, particleSize * sizeFactor, colour);
    }
}

void SpatialHazeDynamicDisplay::drawParticle (juce::Point<float> centre, float size, juce::uint32 colour)
{
    // A non-positive or NaN size draws nothing.
    if (! (size > 0.0f))
        return;
    setColour (colour);
    m_particleTexture.drawInRect (juce::Rectangle<float> (size, size).withCentre (centre));
}

void SpatialHazeDynamicDisplay::paintHeightDots()
{
    if (! m_heightDotsShown.load (std::memory_order_relaxed))
        return;

    const float radius = getRadius();
    const juce::Point<float> centre (getCentreX(), getCentreY());
    std::vector<std::pair<juce::Point<float>, int>> dots; // offset, channel
    // Any other speaker count leaves the list empty, so only the GL state below is set.
    if (getSpeakerCount() == 12 || getSpeakerCount() == 11)
    {
        const float c = std::sqrt (2.0f) / 3.0f * radius;
        dots = { { { -c, -c }, 7 }, { { c, -c }, 8 }, { { -c, c }, 9 }, { { c, c }, 10 } };
    }
    else if (getSpeakerCount() == 10 || getSpeakerCount() == 9)
    {
        const float c = 2.0f / 3.0f * radius;
        dots = { { { -c, 0.0f }, 7 }, { { c, 0.0f }, 8 } };
    }

    auto& gl = ZuOglFunctions::current();
    setCapability (GL_TEXTURE_2D, false);
    setCapability (GL_BLEND, true);
    setBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& [offset, channel] : dots)
    {
        setColour (getSpeakerColour (channel));
        // Each dot is filled first, then outlined in the same colour.
        for (const GLenum primitive : { GL_POLYGON, GL_LINE_LOOP })
        {
            applyState();
            gl.glBegin (primitive);
            // The 17 points run from 0 to 2 pi in steps of pi / 8, so the first and last points
            // coincide and close the circle.
            for (int i = 0; i < 17; ++i)
                vertex (centre + offset + juce::Point<float> (std::sin ((float) i * pi / 8.0f), -std::cos ((float) i * pi / 8.0f)) * 3.0f);
            gl.glEnd();
        }
    }
}

void SpatialHazeDynamicDisplay::setLinkedComponents (std::vector<juce::Component*> components, bool shortenToRadius, juce::uint32 colour)
{
    // paintConnectionLines reads these on the render thread under the same lock.
    const juce::ScopedLock lock (m_linkLock);
    m_linked = std::move (components);
    m_shortenLinks = shortenToRadius;
    m_linkColour = colour;
}

void SpatialHazeDynamicDisplay::paintConnectionLines()
{
    const juce::ScopedLock lock (m_linkLock);
    const auto centre = juce::Point<float> (getCentreX(), getCentreY()).toInt();
    setCapability (GL_TEXTURE_2D, false);
    setColour (m_linkColour);
    for (auto* component : m_linked)
    {
        if (component == nullptr)
            continue;

        // Converts the linked component's centre into this display's coordinates.
        auto end = getLocalPoint (component, component->getLocalBounds().getCentre());
        const auto offset = (end - centre).toFloat();
        const float length = offset.getDistanceFromOrigin();
        // For example, with the centre at (100, 100), a radius of 100 and an end at (400, 100),
        // the length is 300 and the end moves to (200, 100).
        if (m_shortenLinks && length > getRadius())
            end = centre + (offset * (getRadius() / length)).toInt();

        // Axis-aligned lines become 1-pixel rectangles spanning from centre to end; a zero-length
        // link gives a rectangle of width 0.
        if (end.y == centre.y)
            fillRectCurrentColour ({ juce::jmin (centre.x, end.x), centre.y, std::abs (end.x - centre.x), 1 });
        else if (end.x == centre.x)
            fillRectCurrentColour ({ centre.x, juce::jmin (centre.y, end.y), 1, std::abs (end.y - centre.y) });
        else
            drawGlLine (centre, end);
    }
}

/*
 * Holds the geometry and speaker directions of the speaker circle and draws it through the drawing
 * routines of whichever ZuOglComponentUser is passed in. setSpeakersFromLayout turns a routing
 * layout into directions and updateGeometry places the circle; both run before the paints that
 * read them. The direction array is one longer than the speaker count so that its last entry can
 * close the circle.
 */
#include "gui/displays/SurroundDynamicDisplayBackground.h"

#include "core/layouts/ZuRoutingLayouts.h"
#include "gui/opengl/ZuOglFunctions.h"

using namespace juce::gl;

namespace
{
// The speaker number that setSpeakersFromLayout leaves out.
constexpr int lfeSpeaker = 3;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
} // namespace

void SurroundDynamicDisplayBackground::setSpeakers (const juce::Array<int>& speakers, int routingLayout)
{
    int count = 0;
    // Only the first maxSpeakers (12) speakers are kept; the rest are ignored.
    for (const int speaker : speakers)
        if (count < maxSpeakers)
            m_azimuths[(size_t) count++] = speakerAzimuth (speaker, routingLayout);

    m_speakerCount = count;
    // A new speaker list resets the spoke range to every speaker and clears the skipped one.
    m_firstSpeaker = 0;
    m_lastSpeaker = count;
    m_skippedSpeaker = -1;
    // Closing direction: the first plus 2 pi, or just 2 pi with no speakers.
    m_azimuths[(size_t) count] = (count > 0 ? m_azimuths[0] : 0.0f) + twoPi;
}

void SurroundDynamicDisplayBackground::setSpeakersFromLayout (int routingLayout)
{
    juce::Array<int> speakers;
    // Reads no more positions than routingMaxPositions allows.
    const int channels = juce::jmin (routingLayoutChannelCount (routingLayout), routingMaxPositions);
    const bool inTable = juce::isPositiveAndBelow (routingLayout, numRoutingLayouts);
    for (int position = 0; position < channels; ++position)
    {
        // A layout outside the table uses each position itself as the speaker.
        const int speaker = inTable ? ROUTING_CHANNEL_ORDER[(size_t) routingLayout][(size_t) position] : position;
        if (speaker != lfeSpeaker)
            speakers.add (speaker);
    }
    setSpeakers (speakers, routingLayout);
}

juce::Point<float> SurroundDynamicDisplayBackground::pointAt (float angle, float relativeDistance) const noexcept
{
    return { m_centreX + std::sin (angle) * relativeDistance * m_radius, m_centreY - std::cos (angle) * relativeDistance * m_radius };
}

void SurroundDynamicDisplayBackground::updateGeometry (int width, int height)
{
    // For example, 400 × 200 gives a radius of 100.5, centreY 100, centreX 200 and a bottom limit
    // of 399; 200 × 400 gives centreX 100, centreY 200 and again a bottom limit of 399.
    if (width > height)
    {
        m_bottomLimit = (float) width - 1.0f;
        m_centreY = (float) height / 2.0f;
        m_radius = (float) height / 2.0f + 0.5f;
        m_centreX = juce::jmax (m_radius, (float) width / 2.0f);
    }
    else
    {
        m_bottomLimit = (float) height - 1.0f;
        m_centreX = (float) width / 2.0f;
        m_radius = (float) width / 2.0f + 0.5f;
        m_centreY = juce::jmax (m_radius, (float) height / 2.0f);
    }
}

// discSegments points; GL_LINE_LOOP joins the last point back to the first.
void SurroundDynamicDisplayBackground::drawRing (ZuOglComponentUser& drawer, float relativeRadius)
{
    auto& gl = ZuOglFunctions::current();
    gl.glBegin (GL_LINE_LOOP);
    for (int i = 0; i < discSegments; ++i)
        drawer.vertex (pointAt ((float) i * twoPi / discSegments, relativeRadius));
    gl.glEnd();
}

void SurroundDynamicDisplayBackground::paintBackground (ZuOglComponentUser& drawer)
{
    auto& gl = ZuOglFunctions::current();
    drawer.setCapability (GL_TEXTURE_2D, false);
    drawer.setColour (0xFF000000);
    drawer.applyState();
    gl.glBegin (GL_TRIANGLE_FAN);
    drawer.vertex (m_centreX, juce::jmin (m_centreY, m_bottomLimit));
    // discSegments + 1 rim points, so the fan's last point repeats its first and the disc closes;
    // every y is capped at the bottom limit.
    for (int i = 0; i <= discSegments; ++i)
    {
        const auto p = pointAt ((float) i * twoPi / discSegments, 1.0f);
        drawer.vertex (p.x, juce::jmin (p.y, m_bottomLimit));
    }
    gl.glEnd();

    drawer.setColour (m_ringColour);
    drawer.setLineWidth (1.0f);
    for (const float ring : { 1.0f, 0.75f, 0.5f, 0.25f })
        drawRing (drawer, ring);

    paintSpokes (drawer);
}

void SurroundDynamicDisplayBackground::paintSpokes (ZuOglComponentUser& drawer)
{
    auto& gl = ZuOglFunctions::current();
    drawer.setColour (m_ringColour);
    drawer.setLineWidth (1.0f);
    drawer.applyState();
    gl.glBegin (GL_LINES);
    // Stops before index m_lastSpeaker, so the closing direction never gets a spoke.
    for (int i = m_firstSpeaker; i < m_lastSpeaker; ++i)
    {
        if (i == m_skippedSpeaker)
            continue;
        drawer.vertex (m_centreX, m_centreY);
        drawer.vertex (pointAt (getAzimuth (i), 1.0f));
    }
    gl.glEnd();
}

void SurroundDynamicDisplayBackground::paintRingDisplay (ZuOglComponentUser& drawer, int width, int height, bool fitted, int numRings)
{
    constexpr int discPoints = 151;
    auto& gl = ZuOglFunctions::current();
    // For example, a fitted 160 × 120 area gives (120 - 10) / 2 = 55.
    const float radius = fitted ? (float) (juce::jmin (width, height) - 10) / 2.0f : 73.5f;
    const juce::Point<float> centre ((float) width / 2.0f, (float) height / 2.0f);
    const auto at = [&] (float angle, float r) { return centre + juce::Point<float> (std::sin (angle), -std::cos (angle)) * r; };

    drawer.setCapability (GL_TEXTURE_2D, false);
    drawer.setColour (0xFF000000);
    drawer.applyState();
    gl.glBegin (GL_TRIANGLE_FAN);
    drawer.vertex (centre);
    for (int i = 0; i < discPoints; ++i)
        drawer.vertex (at ((float) i * twoPi / (float) (discPoints - 1), radius));
    gl.glEnd();

    drawer.setColour (m_ringColour);
    drawer.setLineWidth (1.0f);
    for (int ring = 0; ring < numRings; ++ring)
    {
        // With numRings = 4, this gives 1, 0.75, 0.5 and 0.25 of the radius; no ring is drawn at
        // radius 0.
        const float r = radius * (1.0f - (float) ring / (float) numRings);
        gl.glBegin (GL_LINE_LOOP);
        for (int i = 0; i < discSegments; ++i)
            drawer.vertex (at ((float) i * twoPi / discSegments, r));
        gl.glEnd();
    }
}

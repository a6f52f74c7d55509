#pragma once

#include "gui/opengl/ZuOglComponentUser.h"

#include <array>

/**
    The speaker circle behind the immersive displays: a black disc, four
    rings and a spoke towards every speaker of a routing layout. It keeps
    the geometry (centre, radius, the lowest y the disc may reach) and the
    speakers' directions; the display that derives from it draws it with
    its own drawing routines.

    A point at angle a (radians, 0 in front, clockwise) and relative
    distance r lies at (centreX + sin a × r × radius, centreY - cos a × r ×
    radius). The direction list ends with the first direction plus 2 pi, so
    that the circle closes.

    Threads: setSpeakers and updateGeometry on the message thread, under the
    root's render lock (the owner's); the paints on the render thread.
*/
class SurroundDynamicDisplayBackground
{
public:
    static constexpr int maxSpeakers = 12;

    /** The layout's speakers (ROUTING_CHANNEL_ORDER, the position itself
        outside the table), LFE left out, in channel order. */
    void setSpeakersFromLayout (int routingLayout);

    /** These speakers' directions in the layout, as listed (no LFE filter). */
    void setSpeakers (const juce::Array<int>& speakers, int routingLayout);

    /** The disc (150 segments, y limited to the bottom limit), rings at 1,
        0.75, 0.5 and 0.25 of the radius, then paintSpokes. */
    void paintBackground (ZuOglComponentUser& drawer);

    /** A line from the centre to the circle for every speaker but the skipped one. */
    void paintSpokes (ZuOglComponentUser& drawer);

    /** The compact ring display: a black disc (151 points) centred in width
        × height, radius (min side - 10) / 2 when fitted, else 73.5, and
        numRings rings at 1, 1 - 1 / n, 1 - 2 / n ... in the ring colour. */
    void paintRingDisplay (ZuOglComponentUser& drawer, int width, int height, bool fitted, int numRings);

    /** Centre and radius for a component of this size: the circle fills the
        smaller side and sits at the top (tall) or left (wide). */
    void updateGeometry (int width, int height);

    juce::Point<float> pointAt (float angle, float relativeDistance) const noexcept;

    float getCentreX() const noexcept { return m_centreX; }
    float getCentreY() const noexcept { return m_centreY; }
    float getRadius() const noexcept { return m_radius; }
    float getBottomLimit() const noexcept { return m_bottomLimit; }
    int getSpeakerCount() const noexcept { return m_speakerCount; }
    int getFirstSpeaker() const noexcept { return m_firstSpeaker; }
    int getLastSpeaker() const noexcept { return m_lastSpeaker; }
    void setSkippedSpeaker (int index) noexcept { m_skippedSpeaker = index; }
    /** Direction i (0..speaker count; the last closes the circle). */
    float getAzimuth (int index) const noexcept { return m_azimuths[(size_t) juce::jlimit (0, maxSpeakers, index)]; }
    void setRingColour (juce::uint32 colour) noexcept { m_ringColour = colour; }
    juce::uint32 getRingColour() const noexcept { return m_ringColour; }

    static constexpr int discSegments = 150;

protected:
    SurroundDynamicDisplayBackground() = default;
    ~SurroundDynamicDisplayBackground() = default;

private:
    void drawRing (ZuOglComponentUser& drawer, float relativeRadius);

    float m_centreX = 0.0f, m_centreY = 0.0f, m_radius = 0.0f, m_bottomLimit = 0.0f;
    std::array<float, maxSpeakers + 1> m_azimuths {};
    int m_speakerCount = 0, m_firstSpeaker = 0, m_lastSpeaker = 0, m_skippedSpeaker = -1;
    juce::uint32 m_ringColour = 0xFF3A3A3A;
};

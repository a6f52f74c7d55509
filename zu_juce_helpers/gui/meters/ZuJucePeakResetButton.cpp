/*
 * Keeps a list of level meters, shows their highest hold A as the button's fill colour and text,
 * and resets their holds on a press. Each read or change of the list holds ScopedRenderLock on
 * this button, and followMeters runs before every paint. The last text and state shown are cached,
 * so setText is called only when either changes.
 */
#include "gui/meters/ZuJucePeakResetButton.h"

#include "gui/meters/ZuJuceDynamicDisplayLevelMeter.h"

#include <cstdio>
#include <cstring>

ZuJucePeakResetButton::ZuJucePeakResetButton (const juce::String& name)
    : ZuJuceButton (name)
{
}

ZuJucePeakResetButton::~ZuJucePeakResetButton() = default;

void ZuJucePeakResetButton::addMeter (ZuJuceDynamicDisplayLevelMeter* meter)
{
    if (meter == nullptr)
        return;
    const ScopedRenderLock lock (*this);
    m_meters.addIfNotAlreadyThere (meter);
}

void ZuJucePeakResetButton::removeMeter (ZuJuceDynamicDisplayLevelMeter* meter)
{
    const ScopedRenderLock lock (*this);
    m_meters.removeFirstMatchingValue (meter);
}

void ZuJucePeakResetButton::clearMeters()
{
    const ScopedRenderLock lock (*this);
    m_meters.clear();
}

int ZuJucePeakResetButton::getNumMeters() const
{
    const ScopedRenderLock lock (*this);
    return m_meters.size();
}

float ZuJucePeakResetButton::getHighestHoldDb() const
{
    const ScopedRenderLock lock (*this);
    if (m_meters.isEmpty())
        return 0.0f;

    // Seeding from the first meter instead of a constant keeps any level, however low, a possible
    // answer.
    float highest = m_meters.getFirst()->getHeldLevelDb();
    for (auto* meter : m_meters)
        highest = juce::jmax (highest, meter->getHeldLevelDb());
    return highest;
}

float ZuJucePeakResetButton::getLowestFloorDb() const
{
    const ScopedRenderLock lock (*this);
    if (m_meters.isEmpty())
        return 0.0f;

    float lowest = m_meters.getFirst()->getMinDb();
    for (auto* meter : m_meters)
        lowest = juce::jmin (lowest, meter->getMinDb());
    return lowest;
}

void ZuJucePeakResetButton::resetMeters()
{
    const ScopedRenderLock lock (*this);
    for (auto* meter : m_meters)
        meter->resetPeakHolds();
}

void ZuJucePeakResetButton::followMeters()
{
    // Without meters the colours and text are left as they were.
    if (getNumMeters() == 0)
        return;

    const float highest = getHighestHoldDb();
    const auto fill = highest < 0.0f ? belowZeroColour : overZeroColour;
    // Rewritten only when state 0 or 1 differs from the fill, so steady frames set no colours.
    if (getStateColour (0) != fill || getStateColour (1) != fill)
        setStateColour (fill, 4);

    // Formatted into a buffer first: the button's text (a String) is made
    // only when what it shows changes.
    std::array<char, 32> text {};
    // After a reset the hold is -1000 dB, below any usual floor such as -40 dB, so the text reads
    // "-".
    if (highest < getLowestFloorDb())
        std::snprintf (text.data(), text.size(), "-");
    else
        std::snprintf (text.data(), text.size(), "%.1f", (double) -highest);

    const int state = getStateIndex();
    // Text is set per state, so a change of state forces setText even when the text is equal.
    if (state == m_shownState && std::strcmp (text.data(), m_shownText.data()) == 0)
        return;

    m_shownText = text;
    m_shownState = state;
    setText (juce::String (text.data()), state);
}

void ZuJucePeakResetButton::mouseDown (const juce::MouseEvent& event)
{
    storeGroupPressPosition (event);
    if (consumeMouseDown (event) || isDimmed())
        return;

    resetMeters();

    // Listeners of the first setValue may delete the button; the checker stops the second call
    // then.
    const juce::Component::BailOutChecker checker (this);
    setValue (1.0f, true);
    if (checker.shouldBailOut())
        return;
    setValue (0.0f, true);
}

void ZuJucePeakResetButton::mouseUp (const juce::MouseEvent& event)
{
    // No gesture was opened and nothing else happens on release.
    consumeMouseUp (event);
}

void ZuJucePeakResetButton::paintGL (juce::uint32 elapsedMs)
{
    // Colours and text are brought up to date before the button draws them.
    followMeters();
    ZuJuceButton::paintGL (elapsedMs);
}

void ZuJucePeakResetButton::paint (juce::Graphics& g)
{
    followMeters();
    ZuJuceButton::paint (g);
}

#pragma once

#include "ZuOglRecordingRig.h"

#include <gui/controls/ZuJuceControl.h>

#include <functional>
#include <string>
#include <vector>

namespace zu::test
{

/** A mouse event on a component, as JUCE would deliver it (left button held
    unless the modifiers say otherwise; the press's click count, 2 for the
    second press of a double click). */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), bool wasDragged = false, std::optional<juce::Point<float>> downPosition = std::nullopt, int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, downPosition.value_or (position), now, numberOfClicks, wasDragged);
}

/** Press and release at one point, as a click without movement. */
inline void click (juce::Component& component, juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto event = mouseEventAt (component, { 2.0f, 2.0f }, modifiers);
    component.mouseDown (event);
    component.mouseUp (event);
}

/** Writes every report into a shared log as "<who> value <control name>",
    "<who> began ...", "<who> ended ...", and can run code inside a report. */
struct LoggingListener : ZuJuceControl::Listener
{
    LoggingListener (std::string whoToLog, std::vector<std::string>& logToUse) : who (std::move (whoToLog)), log (logToUse) {}

    void controlValueChanged (ZuJuceControl* c) override
    {
        add ("value", c);
        if (onValue)
            onValue (c);
    }
    void controlGestureBegan (ZuJuceControl* c) override { add ("began", c); }
    void controlGestureEnded (ZuJuceControl* c) override { add ("ended", c); }

    void add (const char* what, ZuJuceControl* c)
    {
        log.push_back (who + " " + what + " " + (c != nullptr ? c->getName().toStdString() : std::string ("null")));
    }

    std::string who;
    std::vector<std::string>& log;
    std::function<void (ZuJuceControl*)> onValue;
};

/** The recorded calls from the first one that starts with a prefix on (empty when none does). */
inline std::vector<std::string> callsFrom (const std::vector<std::string>& calls, const std::string& prefix)
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind (prefix, 0) == 0)
            return { calls.begin() + (std::ptrdiff_t) i, calls.end() };
    return {};
}

/** Whether the calls hold this exact one. */
inline bool hasCall (const std::vector<std::string>& calls, const std::string& call)
{
    return std::find (calls.begin(), calls.end(), call) != calls.end();
}

/** glColor4ub as the recorder prints it, from packed ARGB. */
inline std::string colourCall (juce::uint32 argb)
{
    const juce::Colour c (argb);
    return "glColor4ub(" + std::to_string (c.getRed()) + ", " + std::to_string (c.getGreen()) + ", " + std::to_string (c.getBlue()) + ", " + std::to_string (c.getAlpha()) + ")";
}

} // namespace zu::test

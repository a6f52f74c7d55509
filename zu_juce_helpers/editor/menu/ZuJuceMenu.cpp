#include "editor/menu/ZuJuceMenu.h"

ZuJuceMenu::ZuJuceMenu() = default;

ZuJuceMenu::~ZuJuceMenu()
{
    stopTimer();
}

void ZuJuceMenu::setOpen (bool shouldBeOpen)
{
    m_open = shouldBeOpen;
}

void ZuJuceMenu::resized() {}

void ZuJuceMenu::addSelectorItem (const juce::String&, int, const juce::StringArray&) {}

void ZuJuceMenu::timerCallback()
{
    stopTimer();
}

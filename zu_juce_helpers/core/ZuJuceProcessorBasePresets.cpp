// The current preset file: navigation, the "Default" preset file, modification.
// (The preset record and its file operations arrive with the preset files.)

#include "core/ZuJuceProcessorBase.h"

bool ZuJuceProcessorBase::loadFirstPreset() { return false; }
bool ZuJuceProcessorBase::loadPreset (const juce::String&, const juce::String&) { return false; }
bool ZuJuceProcessorBase::readCurrentPresetFile() { return false; }
bool ZuJuceProcessorBase::applyCurrentPreset() { return false; }
bool ZuJuceProcessorBase::selectNextPreset() { return false; }
bool ZuJuceProcessorBase::selectPreviousPreset() { return false; }
bool ZuJuceProcessorBase::loadNextPreset() { return false; }
bool ZuJuceProcessorBase::loadPreviousPreset() { return false; }
bool ZuJuceProcessorBase::isPresetModified() { return false; }
bool ZuJuceProcessorBase::saveDefaultPresetFile() { return false; }
bool ZuJuceProcessorBase::loadDefaultPresetFile() { return false; }
bool ZuJuceProcessorBase::loadFoundDefaultPreset() { return false; }
juce::String ZuJuceProcessorBase::getPresetFolderName() const { return {}; }
juce::String ZuJuceProcessorBase::getPresetName() const { return {}; }
void ZuJuceProcessorBase::setPresetLocation (const juce::String&, const juce::String&) {}

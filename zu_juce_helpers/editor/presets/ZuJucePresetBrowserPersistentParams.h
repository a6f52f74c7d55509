#pragma once

#include "editor/presets/ZuJucePresetBrowser.h"

/**
    The preset browser over the processor's persistent presets: named sets
    of persistent parameter values (the processor's first preset-browser
    table), one row per entry in table order, the table ending at the first
    entry without a value list. A click sets every listed parameter of the
    entry through the guarded set.

    Threads: as ZuJucePresetBrowser.
*/
class ZuJucePresetBrowserPersistentParams : public ZuJucePresetBrowser
{
public:
    ZuJucePresetBrowserPersistentParams (ZuJucePresetBrowserTriggerButton* owner, ZuOglEditor* editor, const juce::String& name);
    ~ZuJucePresetBrowserPersistentParams() override;

    /** Counts the table's entries into the browser's program counts. */
    virtual void countEntries();

    //==============================================================================
    /** The entry's name; "" outside the entries. */
    juce::String getRowName (int row) override;

    /** A row sets its entry's values; the rest goes to the base. */
    bool activateHovered() override;

    /** Every listed pair equals the current value of its parameter. */
    bool rowMatchesCurrentState (int row) override;

    /** Row r shows entry r. */
    int rowToProgram (int row) override;
    int countVisibleRows() override;

    juce::String getTypeName() const override { return "ZuJucePresetBrowserPersistentParams"; }

protected:
    /** The entry a row shows, or null. */
    const ZuJucePresetBrowserEntry* getEntry (int row);

    const ZuJucePresetBrowserTable* m_persistentTable = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJucePresetBrowserPersistentParams)
};

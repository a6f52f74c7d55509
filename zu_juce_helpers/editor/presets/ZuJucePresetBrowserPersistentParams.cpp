/*
 * Shows the processor's persistent preset table as a flat list of rows. The constructor takes the
 * table from the processor and counts entries up to the first one without a pair list. It sets the
 * product and program counts to that number, with no slots. Row r maps straight to entry r.
 * Activating a row writes each id/value pair of its entry to the processor. A row counts as
 * current when every listed value is within 1e-6 of its parameter's value.
 */
#include "editor/presets/ZuJucePresetBrowserPersistentParams.h"

#include "core/processor/ZuJuceProcessorBase.h"

ZuJucePresetBrowserPersistentParams::ZuJucePresetBrowserPersistentParams (ZuJucePresetBrowserTriggerButton* owner, ZuOglEditor* editor, const juce::String& name)
    : ZuJucePresetBrowser (owner, editor, name)
{
    // Without a processor the table stays null, so countEntries finds no entries and the browser
    // lists no rows.
    if (auto* processor = getProcessor())
        m_persistentTable = &processor->getPersistentPresetTable();
    countEntries();
}

ZuJucePresetBrowserPersistentParams::~ZuJucePresetBrowserPersistentParams() = default;

void ZuJucePresetBrowserPersistentParams::countEntries()
{
    int entries = 0;
    // Counting stops at the first entry whose pairs are null, so nothing after it is ever shown;
    // e.g. pairs on entries 0 and 1 and null on entry 2 give 2 rows, whatever entries 3 onward
    // hold.
    if (m_persistentTable != nullptr)
        while (entries < m_persistentTable->size() && m_persistentTable->getReference (entries).pairs != nullptr)
            ++entries;

    // Every entry is a row of its own, not a program of the banks.
    const ScopedRenderLock lock (*this);
    m_productCount = entries;
    m_slotCount = 0;
    m_programCount = entries;
    // -1 until countVisibleRows runs and sets it to the program count.
    m_visibleCount = -1;
}

const ZuJucePresetBrowserEntry* ZuJucePresetBrowserPersistentParams::getEntry (int row)
{
    const int entry = rowToProgram (row);
    return entry >= 0 && m_persistentTable != nullptr ? &m_persistentTable->getReference (entry) : nullptr;
}

int ZuJucePresetBrowserPersistentParams::rowToProgram (int row)
{
    // Rows outside [0, m_programCount) give -1, which getEntry turns into null.
    return juce::isPositiveAndBelow (row, m_programCount) ? row : -1;
}

int ZuJucePresetBrowserPersistentParams::countVisibleRows()
{
    m_visibleCount = m_programCount;
    return m_visibleCount;
}

juce::String ZuJucePresetBrowserPersistentParams::getRowName (int row)
{
    auto* entry = getEntry (row);
    return entry != nullptr ? entry->name : juce::String();
}

bool ZuJucePresetBrowserPersistentParams::activateHovered()
{
    auto* processor = getProcessor();
    if (getEditor() == nullptr || processor == nullptr)
        return true;

    const int row = m_hoverId;
    // A negative hover id, or a row past the entries, has no entry, so it falls through to the
    // base class's handling.
    auto* entry = row >= 0 ? getEntry (row) : nullptr;
    if (entry == nullptr)
        return ZuJucePresetBrowser::activateHovered();
    if (entry->pairs == nullptr)
        return false;

    int count = 0;
    // The pair list ends at an id of -1 or after zuMaxParamPairs pairs, whichever comes first, so
    // a list without the -1 end is still bounded.
    for (auto* pair = entry->pairs; pair->id != -1 && count < zuMaxParamPairs; ++pair, ++count)
        processor->setParam (pair->id, pair->value);

    // The host display is updated once, after the whole set, not once per parameter.
    processor->updateHostDisplay();

    // setValue notifies listeners, which may delete this browser; the checker sees that, and
    // m_closeOnSelect is then never read.
    const juce::Component::BailOutChecker checker (this);
    // The row is sent as thousandths, clamped: row 5 gives 0.005, row 1500 gives 1.0.
    setValue ((float) juce::jmin (row, 1000) / 1000.0f, true);
    if (checker.shouldBailOut())
        return false;

    return m_closeOnSelect;
}

bool ZuJucePresetBrowserPersistentParams::rowMatchesCurrentState (int row)
{
    auto* processor = getProcessor();
    auto* entry = getEntry (row);
    if (processor == nullptr || entry == nullptr || entry->pairs == nullptr)
        return false;

    int count = 0;
    for (auto* pair = entry->pairs; pair->id != -1 && count < zuMaxParamPairs; ++pair, ++count)
        if (std::abs (processor->getParameterRecord (pair->id).value - pair->value) > 1.0e-6f)
            return false;
    return true;
}

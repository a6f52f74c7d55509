#pragma once

#include "ZuTestProcessor.h"

#include <editor/presets/ZuJucePresetBrowser.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zu::test
{

/** What a product constructor does to its program slots: names them
    "User01".."User46" with all category bits and lists count of them. */
inline void nameUserPrograms (ZuTestProcessor& processor, int count = ZuJuceProcessorBase::numProgramSlots)
{
    for (int slot = 0; slot < ZuJuceProcessorBase::numProgramSlots; ++slot)
    {
        auto& program = processor.getProgramSlot (slot);
        program.name = "User" + juce::String (slot + 1).paddedLeft ('0', 2);
        program.flags = -1;
    }
    processor.m_numUserPrograms = count;
}

/** A browser that remembers where each frame drew which row.
    Threads: the test's thread, which draws the recorded frames too. */
struct ZuRowRecordingBrowser : ZuJucePresetBrowser
{
    using ZuJucePresetBrowser::ZuJucePresetBrowser;
    using ZuJucePresetBrowser::getDrawnRowName;

    void drawRowGL (juce::Rectangle<int> area, int row) override
    {
        drawn.emplace_back (area, row);
        ZuJucePresetBrowser::drawRowGL (area, row);
    }

    void drawLabelGL (const juce::String& text, juce::Rectangle<int> area, int id, int justification, std::optional<juce::uint32> colour, bool highlightStyle) override
    {
        labels.add (text);
        ZuJucePresetBrowser::drawLabelGL (text, area, id, justification, colour, highlightStyle);
    }

    std::vector<std::pair<juce::Rectangle<int>, int>> drawn;
    juce::StringArray labels;
};

/** A point inside a row of the browser's current page. */
inline juce::Point<int> rowPoint (const ZuJucePresetBrowser& browser, int row)
{
    const int perPage = browser.getColumns() * browser.getRowsPerColumn();
    const int onPage = row - browser.getPage() * perPage;
    const auto grid = browser.getGridBounds();
    return { grid.getX() + (onPage / browser.getRowsPerColumn()) * browser.getColumnWidth() + 5,
             grid.getY() + (onPage % browser.getRowsPerColumn()) * browser.getRowHeight() + 5 };
}

} // namespace zu::test

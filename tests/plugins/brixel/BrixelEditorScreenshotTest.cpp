// Brixel64's editor in a window on the X display (Xvfb), drawn by the GL
// driver, read back at the end of a frame (glReadPixels) and saved as PNG
// under the build folder: the menu's "Credits and Options" page with each
// value of its "Host Supports Timecode" row.

#include "BrixelEditor.h"
#include "BrixelParameters.h"

#include <ZuCapturingEditor.h>
#include <ZuControlTestSupport.h>
#include <ZuTestWait.h>
#include <editor/menu/ZuJuceMenu.h>

#include <gtest/gtest.h>

using namespace zu::test;

namespace
{
using CapturingBrixelEditor = ZuCapturingEditor<BrixelEditor>;

class BrixelEditorScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "no display";

        processor = std::make_unique<ZuCapturingProcessor<BrixelProcessor, BrixelEditor>>();
        editor.reset (dynamic_cast<CapturingBrixelEditor*> (processor->createEditor()));
        ASSERT_NE (editor, nullptr);
        editor->setOpaque (true);
        editor->addToDesktop (0);
        editor->setTopLeftPosition (40, 40);
        editor->setVisible (true);
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    juce::Image shoot (const juce::String& name) { return editor->shoot (juce::File (ZU_SCREENSHOT_DIR), name); }

    /** The placed menu row showing this text (null when none). */
    ZuJuceButton* findRow (const juce::String& text)
    {
        auto& menu = editor->getMenu();
        for (int i = 0; i < menu.getItemCount(); ++i)
            if (menu.getItem (i).getStateText (0) == text)
                return &menu.getItem (i);
        return nullptr;
    }

    /** The menu's selector bound to the parameter (null when none). */
    ZuJuceSelectorControl* findSelector (int parameterId)
    {
        auto& menu = editor->getMenu();
        for (int i = 0; i < menu.getNumExtraComponents(); ++i)
            if (auto* selector = dynamic_cast<ZuJuceSelectorControl*> (menu.getExtraComponent (i)))
                if (selector->getParameterId() == parameterId)
                    return selector;
        return nullptr;
    }

    // The 11-pixel text is thin: much of its ink is grey, yet well above the box.
    static bool isInk (juce::Colour c) { return c.getBrightness() > 0.35f; }

    /** The first and last columns of an area that hold text ink, or -1. */
    static juce::Range<int> inkedColumns (const juce::Image& picture, juce::Rectangle<int> area)
    {
        int first = -1, last = -1;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (isInk (picture.getPixelAt (x, y)))
                {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        return { first, last };
    }

    /** How many rows of these columns hold ink: a dot of an ellipsis one or two. */
    static int inkedRows (const juce::Image& picture, juce::Rectangle<int> area)
    {
        int rows = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (isInk (picture.getPixelAt (x, y)))
                {
                    ++rows;
                    break;
                }
        return rows;
    }

    std::unique_ptr<BrixelProcessor> processor;
    std::unique_ptr<CapturingBrixelEditor> editor;
};
} // namespace

TEST_F (BrixelEditorScreenshotTest, TheTimecodeRowShowsEveryValueWhole)
{
    processor->setParam (processor->getShowBaseMenuId(), 1.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor->getMenu().isOpen(); }, 10000)) << "the editor's tick opens it";
    auto* link = findRow ("Credits and Options");
    ASSERT_NE (link, nullptr);
    click (*link);

    auto* row = findSelector (BrixelParam::useTimestampedAudio);
    ASSERT_NE (row, nullptr);
    auto* label = findRow ("Host Supports Timecode");
    ASSERT_NE (label, nullptr);
    const auto* font = editor->getGlRoot().getFont (ZuOglComponent::fontText11);
    ASSERT_NE (font, nullptr);

    const juce::StringArray values { "Detect", "Off", "On" };
    for (int i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE (values[i]);
        processor->setParam (BrixelParam::useTimestampedAudio, (float) i / 1000.0f);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return row->getSelectedIndex() == i; }, 10000)) << "the editor's refresh";

        // What frames draw, resting and under the pointer (beside the arrow).
        EXPECT_EQ (row->getShownText (false), values[i]);
        EXPECT_EQ (row->getShownText (true), values[i]);

        const auto picture = shoot ("brixel-menu-timecode-" + values[i].toLowerCase());
        const auto box = row->getBounds();
        EXPECT_GT (box.getX(), label->getRight()) << "right of its label";
        EXPECT_LE (box.getRight(), editor->getWidth());

        // The ink spans the whole word (its advance less the glyphs' side
        // bearings) inside the box, and it ends in a letter, not in the dot
        // of an ellipsis.
        const auto ink = inkedColumns (picture, box);
        ASSERT_GE (ink.getStart(), 0) << "no text drawn";
        EXPECT_GE (ink.getLength() + 1, font->getTextWidth (values[i]) - 3) << "ink from " << ink.getStart() << " to " << ink.getEnd();
        EXPECT_GT (ink.getStart(), box.getX()) << "clear of the box's left edge";
        EXPECT_LT (ink.getEnd(), box.getRight() - 1) << "clear of the box's right edge";
        EXPECT_GE (inkedRows (picture, box.withLeft (ink.getEnd() - 1).withWidth (2)), 4) << "the last letter is taller than a dot";
    }
}

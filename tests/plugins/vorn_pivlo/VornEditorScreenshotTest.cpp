// Pivlo64's editor in a window on the X display (Xvfb), drawn by the GL
// driver, read back at the end of a frame (glReadPixels) and saved as PNG
// under the build folder: not linked, linked, linked twice, the about box,
// and the notice of a missing hub library.

#include "VornEditor.h"
#include "VornTestSupport.h"

#include <VornHubTestSupport.h>
#include <ZuControlTestSupport.h>
#include <ZuTestEnvironment.h>
#include <ZuTestWait.h>
#include <ZuCapturingEditor.h>
#include <ZuPictureProbes.h>

#include <gtest/gtest.h>

#include <optional>

using namespace zu::test;

namespace
{
bool hasOrange (const juce::Image& picture, juce::Rectangle<int> area)
{
    return findPixel (picture, area, isOrange).has_value();
}

using CapturingVornEditor = ZuCapturingEditor<VornEditor>;
using CapturingVornProcessor = ZuCapturingProcessor<VornProcessor, VornEditor>;

class VornEditorScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            GTEST_SKIP() << "no display";
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        m_folder.reset();
    }

    void open (bool withHub)
    {
        const auto folder = makeTemporaryFolder ("pivlo-shot-hub");
        if (withHub)
            installHub (HubBuild::test, folder);
        m_folder = std::make_unique<ScopedCommonFilesFolder> (folder);

        processor = std::make_unique<CapturingVornProcessor>();
        editor.reset (dynamic_cast<CapturingVornEditor*> (processor->createEditor()));
        editor->setOpaque (true);
        editor->addToDesktop (0);
        editor->setTopLeftPosition (40, 40);
        editor->setVisible (true);
    }

    juce::Image shoot (const juce::String& name) { return editor->shoot (juce::File (ZU_SCREENSHOT_DIR), name); }

    std::unique_ptr<VornProcessor> processor;
    std::unique_ptr<CapturingVornEditor> editor;

private:
    std::unique_ptr<ScopedCommonFilesFolder> m_folder;
};

const juce::Rectangle<int> captionArea { 320, 65, 110, 20 };
const juce::Rectangle<int> noticeTriggerArea { 275, 14, 12, 12 };
// Inside both pop-ups' panels, clear of their texts: the background's logo.
const juce::Rectangle<int> logoArea { 180, 66, 90, 26 };
} // namespace

TEST_F (VornEditorScreenshotTest, LinkStatesAboutBoxAndNotice)
{
    open (true);
    auto* hub = processor->getHub();
    ASSERT_NE (hub, nullptr);

    const auto unlinked = shoot ("pivlo-editor-not-linked");
    EXPECT_FALSE (hasOrange (unlinked, noticeTriggerArea)) << "no (?) with a hub";

    FakeVornInstance brixel (vorncom::receiverMagic, "Brixel"), other (vorncom::receiverMagic, "Other");
    brixel.connect (vorncom::maxChannels);
    other.connect (vorncom::maxChannels);
    ASSERT_TRUE (hub->link (brixel.getUniqueId(), processor->getUniqueId()));
    const auto captionText = [&] {
        for (auto* child : editor->getGlRoot().getChildren())
            if (auto* caption = dynamic_cast<ZuJuceButton*> (child); caption != nullptr && caption->getName() == "m_btnDisplayReceiverConnection")
                return caption->getText();
        return juce::String();
    };
    ASSERT_TRUE (pumpMessagesUntil ([&] { return captionText() == "Brixel"; })) << "the GUI timer shows the receiver";
    const auto linked = shoot ("pivlo-editor-linked");
    EXPECT_TRUE (areasDiffer (unlinked, linked, captionArea));

    ASSERT_TRUE (hub->link (other.getUniqueId(), processor->getUniqueId()));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return captionText() == "Multiple"; })) << "the GUI timer shows both";
    const auto multiple = shoot ("pivlo-editor-multiple");
    EXPECT_TRUE (areasDiffer (linked, multiple, captionArea));
    EXPECT_TRUE (areasDiffer (unlinked, multiple, captionArea));

    const auto probe = findPixel (unlinked, logoArea, isOrange);
    ASSERT_TRUE (probe.has_value()) << "the background's logo";

    click (editor->getInfoScreen());
    const auto about = shoot ("pivlo-editor-about");
    EXPECT_TRUE (isNear (about.getPixelAt (probe->x, probe->y), 0xff282828, 16)) << about.getPixelAt (probe->x, probe->y).toDisplayString (true);
}

TEST_F (VornEditorScreenshotTest, NoticeWithoutAHub)
{
    open (false);
    ASSERT_EQ (processor->getHub(), nullptr);
    auto& notice = editor->getLibraryNotice();
    ASSERT_TRUE (notice.isPopupOpen());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return notice.isVisible(); })) << "the GUI timer shows the (?) trigger";
    const auto shown = shoot ("pivlo-editor-notice");

    notice.closePopup();
    const auto closed = shoot ("pivlo-editor-invalid");
    EXPECT_TRUE (hasOrange (closed, noticeTriggerArea)) << "the (?) trigger";

    const auto probe = findPixel (closed, logoArea, isOrange);
    ASSERT_TRUE (probe.has_value()) << "the background's logo";
    EXPECT_TRUE (isNear (shown.getPixelAt (probe->x, probe->y), 0xff282828, 16)) << shown.getPixelAt (probe->x, probe->y).toDisplayString (true);
}

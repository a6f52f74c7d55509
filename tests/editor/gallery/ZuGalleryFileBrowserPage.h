#pragma once

#include "ZuGalleryPage.h"

#include <editor/presets/ZuJucePresetBrowserTriggerButton.h>
#include <editor/presets/ZuJucePresetFileBrowser.h>

/**
    The gallery's page of the preset file browser: a preset browser trigger
    whose popup opens when the page is shown and closes when it is hidden.
    The trigger makes the file browser only for a processor that keeps its
    presets as files: the test sets that before showing the page.

    Threads: the message thread, as ZuGalleryPage.
*/
class ZuGalleryFileBrowserPage : public ZuGalleryPage
{
public:
    static constexpr const char* pageName = "preset file browser";

    ZuGalleryFileBrowserPage();
    ~ZuGalleryFileBrowserPage() override;

    ZuJucePresetBrowserTriggerButton& getTrigger() noexcept { return m_trigger; }

    /** The open browser, or null before the first opening (or when the
        processor keeps no preset files). */
    ZuJucePresetFileBrowser* getBrowser();

    void resized() override;
    void pageShown() override;
    void pageHidden() override;

private:
    ZuJucePresetBrowserTriggerButton m_trigger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuGalleryFileBrowserPage)
};

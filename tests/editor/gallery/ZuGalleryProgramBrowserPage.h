#pragma once

#include "ZuGalleryPage.h"

#include <editor/presets/ZuJucePresetBrowserTriggerButton.h>

/**
    The program preset browser: its trigger in the page's top-left corner;
    a press opens the browser over the editor (the popup's default panel,
    the editor less 30 pixels on every side), listing the processor's
    programs. The test product names no programs of its own: a test names
    the slots (as a product constructor does) before it opens the browser.

    Threads: the message thread, but paintGL (render thread).
*/
class ZuGalleryProgramBrowserPage : public ZuGalleryPage
{
public:
    static constexpr const char* pageName = "program browser";

    ZuGalleryProgramBrowserPage();
    ~ZuGalleryProgramBrowserPage() override;

    ZuJucePresetBrowserTriggerButton& getTrigger() noexcept { return m_trigger; }

    /** The trigger at (10, 10), 24 x 16. */
    void resized() override;

    /** Closes the browser's popup. */
    void pageHidden() override;

private:
    ZuJucePresetBrowserTriggerButton m_trigger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuGalleryProgramBrowserPage)
};

#pragma once

#include "editor/popups/ZuJucePopUpTriggerButton.h"
#include "editor/presets/ZuJucePresetBrowser.h"

#include <memory>

class ZuJuceOglFont;

/**
    A popup trigger whose panel holds one preset browser, made on the first
    opening and kept (only hidden) until the trigger goes. The browser
    covers the popup panel, draws in the trigger's font (the root's 11-pixel
    font unless one is set) and takes the trigger's settings block when it
    is made. The popup's own Close button is off: the browser draws a
    "Close" label of its own in that corner.

    @code
    ZuJucePresetBrowserTriggerButton presets;
    presets.getSettings().closeOnSelect = true;
    presets.setRecallRange (0, 12);
    editor.addGlChild (presets);
    @endcode

    Threads: the message thread only. The browser is made, and deleted,
    under the root's render lock, so frames never meet a half-made one.

    @see ZuJucePresetBrowser, ZuJucePopUpTriggerButton
*/
class ZuJucePresetBrowserTriggerButton : public ZuJucePopUpTriggerButton
{
public:
    ZuJucePresetBrowserTriggerButton();
    ~ZuJucePresetBrowserTriggerButton() override;

    //==============================================================================
    /** Makes the browser when there is none ("ZuJucePresetBrowsers" over the
        editor's programs), then hands it the settings block. */
    virtual void createBrowser();

    /** The id range [first, end) a product-program recall sets; the browser
        takes it at the next createBrowser. */
    virtual void setRecallRange (int first, int end);

    /** Makes, when there is no browser yet, the browser of the persistent
        presets ("ZuJucePresetBrowserPersistentParams"). */
    void createPersistentBrowser();

    //==============================================================================
    /** What every browser made by this trigger starts with; a browser takes
        it when createBrowser runs (on the first opening). */
    ZuJucePresetBrowser::Settings& getSettings() noexcept { return m_settings; }

    /** The browser, null before the first opening. */
    ZuJucePresetBrowser* getBrowser() noexcept { return m_browser.get(); }

    /** The browser's font (not owned); null: the root's 11-pixel font. */
    void setBrowserFont (ZuJuceOglFont* font) noexcept { m_font = font; }
    ZuJuceOglFont* getBrowserFont() const noexcept { return m_font; }

    //==============================================================================
    /** Makes the browser on the first opening, gives it the font and the
        panel's bounds, listens to it, brings it to the front, opened(). */
    void buildContent() override;

    /** Hides the browser and tells it (closed). */
    void popupClosed() override;

    juce::String getTypeName() const override { return "ZuJucePresetBrowserTriggerButton"; }

protected:
    /** Takes a new browser under the render lock (frames walk the root's children). */
    void adoptBrowser (std::unique_ptr<ZuJucePresetBrowser> browser);

private:
    ZuJucePresetBrowser::Settings m_settings;
    std::unique_ptr<ZuJucePresetBrowser> m_browser;
    ZuJuceOglFont* m_font = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuJucePresetBrowserTriggerButton)
};

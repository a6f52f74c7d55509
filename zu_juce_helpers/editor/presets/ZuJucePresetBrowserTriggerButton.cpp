/*
 * Owns the preset browser that fills a popup trigger's panel. On the first opening, buildContent
 * makes it through createBrowser: the file browser when the processor uses preset files, otherwise
 * the bank browser. A browser made earlier by createPersistentBrowser is kept instead. Browsers
 * are swapped in under the render lock and then get the font and the panel's bounds before the
 * editor shows them as an overlay and tells them they opened. popupClosed only hides the browser
 * and tells it so; it lives until the trigger is destroyed.
 */
#include "editor/presets/ZuJucePresetBrowserTriggerButton.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "editor/presets/ZuJucePresetBrowserPersistentParams.h"
#include "editor/presets/ZuJucePresetFileBrowser.h"
#include "gui/opengl/ZuOglComponent.h"
#include "gui/opengl/ZuOglEditor.h"

ZuJucePresetBrowserTriggerButton::ZuJucePresetBrowserTriggerButton()
{
    // The browser draws its own "Close" label where the popup's button would sit.
    setShowCloseButton (false);
}

ZuJucePresetBrowserTriggerButton::~ZuJucePresetBrowserTriggerButton()
{
    // Out of the root before frames could reach it through the trigger.
    const ScopedRenderLock lock (*this);
    // Reset explicitly, rather than by member destruction, so the browser dies while the lock is
    // still held.
    m_browser.reset();
}

//==============================================================================
void ZuJucePresetBrowserTriggerButton::adoptBrowser (std::unique_ptr<ZuJucePresetBrowser> browser)
{
    const ScopedRenderLock lock (*this);
    m_browser = std::move (browser);
}

void ZuJucePresetBrowserTriggerButton::createBrowser()
{
    // An existing browser is kept, including one made by createPersistentBrowser; only the
    // settings are applied again.
    if (m_browser == nullptr)
    {
        // A processor that keeps its presets as files gets the preset file browser.
        auto* processor = getEditor() != nullptr ? getEditor()->getProcessor() : nullptr;
        if (processor != nullptr && processor->usesPresetFiles())
            adoptBrowser (std::make_unique<ZuJucePresetFileBrowser> (this, getEditor(), "ZuJucePresetFileBrowser"));
        else
            adoptBrowser (std::make_unique<ZuJucePresetBrowser> (this, getEditor(), "ZuJucePresetBrowsers"));
    }

    // Runs on every call, so settings changed since the browser was made reach it only when
    // createBrowser is called again.
    m_browser->applySettings (m_settings);
}

void ZuJucePresetBrowserTriggerButton::createPersistentBrowser()
{
    // Does nothing once a browser exists, so it must run before the first opening. Because
    // buildContent then skips createBrowser, this browser never receives the settings block.
    if (m_browser == nullptr)
        adoptBrowser (std::make_unique<ZuJucePresetBrowserPersistentParams> (this, getEditor(), "ZuJucePresetBrowserPersistentParams"));
}

void ZuJucePresetBrowserTriggerButton::setRecallRange (int first, int end)
{
    m_settings.recallFirst = first;
    m_settings.recallEnd = end;
}

//==============================================================================
void ZuJucePresetBrowserTriggerButton::buildContent()
{
    if (m_browser == nullptr)
        createBrowser();

    auto* editor = getEditor();
    // Without an editor there is no overlay to show the browser in, so the opening stops here.
    if (m_browser == nullptr || editor == nullptr)
        return;

    {
        const ScopedRenderLock lock (*this);
        auto* root = getRoot();
        // The trigger's own font comes first, then the root's 11-pixel text font; with neither a
        // font nor a root the browser gets null.
        m_browser->setFont (m_font != nullptr ? m_font : (root != nullptr ? root->getFont (ZuOglComponent::fontText11) : nullptr));
    }
    m_browser->fontChanged();

    {
        const ScopedRenderLock lock (*this);
        // The browser covers the popup panel exactly.
        m_browser->setBounds (getPopupPanel().getBounds());
    }
    m_browser->addListener (this);
    editor->showOverlay (*m_browser);
    m_browser->opened();
}

void ZuJucePresetBrowserTriggerButton::popupClosed()
{
    if (m_browser == nullptr)
        return;

    // Hidden, not deleted, so the browser and its state are reused at the next opening.
    m_browser->setVisible (false);
    m_browser->closed();
}

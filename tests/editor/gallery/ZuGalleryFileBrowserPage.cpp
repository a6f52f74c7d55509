/*
 * Puts the preset browser trigger at (4, 4, 16, 16) and ties its popup to page visibility: opened
 * in pageShown, closed in pageHidden and in the destructor.
 */
#include "ZuGalleryFileBrowserPage.h"

ZuGalleryFileBrowserPage::ZuGalleryFileBrowserPage()
    : ZuGalleryPage (pageName)
{
    addPiece (m_trigger);
}

ZuGalleryFileBrowserPage::~ZuGalleryFileBrowserPage()
{
    // The page may be destroyed while shown, when pageHidden never runs.
    m_trigger.closePopup();
}

ZuJucePresetFileBrowser* ZuGalleryFileBrowserPage::getBrowser()
{
    // Null when the trigger has no browser or its browser is of another kind.
    return dynamic_cast<ZuJucePresetFileBrowser*> (m_trigger.getBrowser());
}

void ZuGalleryFileBrowserPage::resized()
{
    const ScopedRenderLock lock (*this);
    m_trigger.setBounds (4, 4, 16, 16);
}

void ZuGalleryFileBrowserPage::pageShown()
{
    m_trigger.openPopup();
}

void ZuGalleryFileBrowserPage::pageHidden()
{
    m_trigger.closePopup();
}

/*
 * Sets up the program browser page: the constructor hands the trigger to the page as a piece,
 * resized pins it near the top-left corner, and hiding the page closes any popup the trigger
 * opened.
 */
#include "ZuGalleryProgramBrowserPage.h"

ZuGalleryProgramBrowserPage::ZuGalleryProgramBrowserPage()
    : ZuGalleryPage (pageName)
{
    addPiece (m_trigger);
}

ZuGalleryProgramBrowserPage::~ZuGalleryProgramBrowserPage() = default;

void ZuGalleryProgramBrowserPage::resized()
{
    const ScopedRenderLock lock (*this);
    m_trigger.setBounds (10, 10, 24, 16);
}

void ZuGalleryProgramBrowserPage::pageHidden()
{
    m_trigger.closePopup();
}

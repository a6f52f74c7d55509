/*
 * Base of the gallery pages: it keeps a list of its pieces, so a change of editor reaches each of
 * them, and it paints a backdrop behind them. Both layoutIn and addPiece change children under the
 * render lock.
 */
#include "ZuGalleryPage.h"

#include <gui/opengl/ZuOglComponent.h>

ZuGalleryPage::ZuGalleryPage (const juce::String& pageName)
    : ZuOglChildComponent (pageName)
{
}

ZuGalleryPage::~ZuGalleryPage() = default;

void ZuGalleryPage::layoutIn (juce::Rectangle<int> editorArea)
{
    const ScopedRenderLock lock (*this);
    setBounds (editorArea);
}

void ZuGalleryPage::setEditor (ZuOglEditor* editor)
{
    ZuOglChildComponent::setEditor (editor);
    // Each piece gets the same editor as the page, null included.
    for (auto* piece : m_pieces)
        piece->setEditor (editor);
}

void ZuGalleryPage::paintGL (juce::uint32)
{
    // Fills the page's whole area every frame, behind its pieces.
    fillRect (getLocalBounds(), backdropColour);
}

void ZuGalleryPage::addPiece (ZuOglChildComponent& piece)
{
    const ScopedRenderLock lock (*this);
    // addIfNotAlreadyThere keeps a piece added twice from being listed twice.
    m_pieces.addIfNotAlreadyThere (&piece);
    piece.setVisible (true);
    addChildComponent (piece);
    // Before the page is in the gallery this editor may be null; setEditor hands the real one on
    // later.
    piece.setEditor (getEditor());
}

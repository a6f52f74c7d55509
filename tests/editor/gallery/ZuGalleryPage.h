#pragma once

#include <gui/opengl/ZuOglChildComponent.h>

/**
    One page of the gallery: a GL component holding the pieces it shows
    (colour picker, immersive display, browsers ...) over a plain backdrop,
    so that blends have something to show over. The gallery editor shows one
    page at a time, by name.

    A page adds its pieces with addPiece in its constructor; every piece gets
    the page's editor when the page gets one (the gallery adds the page to
    its root). A page places its pieces in resized, in its own coordinates;
    layoutIn decides where the page sits in the editor (all of it by default).
    A page that opens anything over the editor (a popup) closes it in
    pageHidden.

    Adding a page: a class of its own in tests/editor/gallery/ (a name, its
    pieces, their layout), one line in the gallery library's source list, and
    an addPage in the test that shows it.

    Threads: the message thread, but paintGL (render thread, inside a frame).
    addPiece and layout take the root's render lock when the page has a root.
*/
class ZuGalleryPage : public ZuOglChildComponent
{
public:
    static constexpr juce::uint32 backdropColour = 0xFF203040;

    explicit ZuGalleryPage (const juce::String& pageName);
    ~ZuGalleryPage() override;

    //==============================================================================
    /** Places the page in the editor's area (editor coordinates); the whole area here. */
    virtual void layoutIn (juce::Rectangle<int> editorArea);

    /** After the gallery made this the shown page. */
    virtual void pageShown() {}

    /** Before the gallery shows another page: close what the page opened over the editor. */
    virtual void pageHidden() {}

    //==============================================================================
    /** Hands the editor on to every piece. */
    void setEditor (ZuOglEditor* editor) override;

    /** The backdrop. */
    void paintGL (juce::uint32 elapsedMs) override;

    juce::String getTypeName() const override { return "ZuGalleryPage"; }

protected:
    /** Adds a piece as a visible child; it gets the page's editor now and
        whenever the page gets another. The piece must outlive the page's
        place in the gallery (pages own their pieces as members). */
    void addPiece (ZuOglChildComponent& piece);

private:
    juce::Array<ZuOglChildComponent*> m_pieces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuGalleryPage)
};

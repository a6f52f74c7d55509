#pragma once

#include "ZuGalleryPage.h"
#include "ZuOglHarness.h"

#include <memory>
#include <vector>

/**
    The gallery: a test editor on the test processor that holds the pieces
    the framework carries but no product builds, one page each, and shows one
    page at a time. It is a ZuOglTestEditor, so the harness reads its frames
    back (captures) and tests may hook its frames.

    @code
    ZuGalleryWindow window (640, 400);
    auto& page = window.getGallery().addPage (std::make_unique<ZuGalleryColourPickerPage>());
    window.getGallery().showPage (page.getName());
    window.startRendering();
    @endcode

    Pages are children of the GL root, added hidden; popups that pieces open
    go in front of them (the editor's showOverlay).

    Threads: the message thread; frames (render thread) draw the shown page.
*/
class ZuGalleryEditor : public zu::test::ZuOglTestEditor
{
public:
    explicit ZuGalleryEditor (ZuJuceProcessorBase& processor);

    /** Detaches the context before the pages go. */
    ~ZuGalleryEditor() override;

    //==============================================================================
    /** Takes the page, hidden; its name must be new. */
    template <typename Page>
    Page& addPage (std::unique_ptr<Page> page)
    {
        auto& added = *page;
        addPageImpl (std::move (page));
        return added;
    }

    /** Shows the named page over the whole editor and hides the others
        (pageHidden of the one shown before first). An unknown name shows
        nothing new and answers false. */
    bool showPage (const juce::String& name);

    /** The named page, or null. */
    ZuGalleryPage* getPage (const juce::String& name) const;

    /** The shown page, or null before the first showPage. */
    ZuGalleryPage* getShownPage() const noexcept { return m_shown; }

    juce::StringArray getPageNames() const;

    //==============================================================================
    /** The shown page follows the editor's size. */
    void resized() override;

private:
    void addPageImpl (std::unique_ptr<ZuGalleryPage> page);

    std::vector<std::unique_ptr<ZuGalleryPage>> m_pages;
    ZuGalleryPage* m_shown = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuGalleryEditor)
};

/**
    A window on the X display holding the gallery on a test processor (on a
    manual clock), with the harness's frame waits and captures, and mouse
    input by editor coordinates: each event goes to the component that the
    editor's own hit test finds there, as JUCE's input would deliver it.

    Threads: the message thread (the test's main thread).
*/
class ZuGalleryWindow : public zu::test::ZuOglHarness
{
public:
    ZuGalleryWindow (int width, int height);

    ZuGalleryEditor& getGallery() noexcept;

    /** The component under a point of the editor (null outside it). */
    juce::Component* componentAt (juce::Point<int> editorPoint);

    /** Press and release at the point; answers the component that took the
        press (to compare only: the press may have closed or deleted it). */
    juce::Component* clickAt (juce::Point<int> editorPoint);

    /** The mouse moves to the point: the component it left hears mouseExit,
        the one it enters mouseEnter, the one under it mouseMove. Answers the
        one under it. */
    juce::Component* moveTo (juce::Point<int> editorPoint);

private:
    juce::Component::SafePointer<juce::Component> m_underMouse;
};

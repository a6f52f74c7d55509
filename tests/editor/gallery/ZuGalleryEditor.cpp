/*
 * Holds the gallery's pages and shows one at a time, with ZuGalleryWindow driving mouse input by
 * editor coordinates. Pages are added hidden as GL children and kept in m_pages in the order they
 * were added. showPage switches visibility under the root's render lock and lays out the page it
 * shows, and resized lays that page out again. The window builds this editor through the harness
 * factory and sends enter, exit, move, press and release events to whatever the editor's hit test
 * finds, tracking the hovered component with a SafePointer.
 */
#include "ZuGalleryEditor.h"
#include "ZuControlTestSupport.h"

ZuGalleryEditor::ZuGalleryEditor (ZuJuceProcessorBase& processor)
    : ZuOglTestEditor (processor)
{
}

ZuGalleryEditor::~ZuGalleryEditor()
{
    // The pages go before the base's destructor detaches: no frame may draw them meanwhile.
    getGlRoot().detachContext();
}

void ZuGalleryEditor::addPageImpl (std::unique_ptr<ZuGalleryPage> page)
{
    jassert (page != nullptr);
    // getPage answers the first match, so a page with a duplicate name could never be found.
    jassert (getPage (page->getName()) == nullptr); // pages are found by name

    // Hidden until showPage chooses it, so no frame draws it before then.
    page->setVisible (false);
    addGlChild (*page);
    m_pages.push_back (std::move (page));
}

bool ZuGalleryEditor::showPage (const juce::String& name)
{
    auto* const next = getPage (name);
    // An unknown name changes nothing: the current page stays shown.
    if (next == nullptr)
        return false;

    // Popups close outside the render lock: their hooks may take the editor lock.
    if (m_shown != nullptr && m_shown != next)
        m_shown->pageHidden();

    {
        const juce::ScopedLock lock (getGlRoot().getRenderLock());
        // Only the chosen page stays visible; showing the page already shown just lays it out
        // again.
        for (auto& page : m_pages)
            page->setVisible (page.get() == next);
        m_shown = next;
        next->layoutIn (getLocalBounds());
    }

    // Called after the lock is released, so a page may open popups here (the file browser page
    // does).
    next->pageShown();
    return true;
}

ZuGalleryPage* ZuGalleryEditor::getPage (const juce::String& name) const
{
    for (auto& page : m_pages)
        if (page->getName() == name)
            return page.get();
    return nullptr;
}

juce::StringArray ZuGalleryEditor::getPageNames() const
{
    juce::StringArray names;
    for (auto& page : m_pages)
        names.add (page->getName());
    return names;
}

void ZuGalleryEditor::resized()
{
    ZuOglTestEditor::resized();
    if (m_shown != nullptr)
        m_shown->layoutIn (getLocalBounds());
}

//==============================================================================
ZuGalleryWindow::ZuGalleryWindow (int width, int height)
    : ZuOglHarness (width, height, [] (ZuTestProcessor& p) { return std::make_unique<ZuGalleryEditor> (p); })
{
}

ZuGalleryEditor& ZuGalleryWindow::getGallery() noexcept
{
    // The constructor's factory only makes ZuGalleryEditor, which makes this cast valid.
    return static_cast<ZuGalleryEditor&> (getEditor());
}

juce::Component* ZuGalleryWindow::componentAt (juce::Point<int> editorPoint)
{
    auto& editor = getEditor();
    // Points outside the editor answer null without asking getComponentAt.
    if (! editor.getLocalBounds().contains (editorPoint))
        return nullptr;
    return editor.getComponentAt (editorPoint);
}

juce::Component* ZuGalleryWindow::clickAt (juce::Point<int> editorPoint)
{
    auto* target = moveTo (editorPoint);
    if (target == nullptr)
        return nullptr;

    juce::Component::SafePointer<juce::Component> safe (target);
    // The editor point in the target's own coordinates, used for both the press and the release.
    const auto local = target->getLocalPoint (&getEditor(), editorPoint).toFloat();
    target->mouseDown (zu::test::mouseEventAt (*target, local));
    // A press may close (or delete) what it landed on: release only what is still there.
    if (safe != nullptr)
        safe->mouseUp (zu::test::mouseEventAt (*safe, local));
    return target;
}

juce::Component* ZuGalleryWindow::moveTo (juce::Point<int> editorPoint)
{
    auto* target = componentAt (editorPoint);
    const auto noButtons = juce::ModifierKeys();

    // The old component hears mouseExit, with the point in its own coordinates, before the new one
    // hears mouseEnter.
    if (m_underMouse != nullptr && m_underMouse.getComponent() != target)
    {
        auto* left = m_underMouse.getComponent();
        left->mouseExit (zu::test::mouseEventAt (*left, left->getLocalPoint (&getEditor(), editorPoint).toFloat(), noButtons));
    }

    // Worked out before m_underMouse is overwritten: the same target again gets only mouseMove,
    // and a null target just clears m_underMouse.
    const bool entering = target != nullptr && m_underMouse.getComponent() != target;
    m_underMouse = target;
    if (entering)
        target->mouseEnter (zu::test::mouseEventAt (*target, target->getLocalPoint (&getEditor(), editorPoint).toFloat(), noButtons));
    if (target != nullptr)
        target->mouseMove (zu::test::mouseEventAt (*target, target->getLocalPoint (&getEditor(), editorPoint).toFloat(), noButtons));
    return target;
}

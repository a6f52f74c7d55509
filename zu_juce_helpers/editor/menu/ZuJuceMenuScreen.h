#pragma once

class ZuJuceMenu;
class ZuJuceProcessorBase;

/**
    One page of the overlay menu. Its build adds the page's rows to the menu
    (text lines, links to other pages, toggles) or does the page's work and
    names the page to show next (ZuJuceMenu::setNextPage). Pages are made with
    new and handed to the menu, which owns and deletes them.

    Threads: the message thread (inside the menu's page loop).

    @see ZuJuceMenu
*/
class ZuJuceMenuScreen
{
public:
    explicit ZuJuceMenuScreen (ZuJuceMenu* menu) : m_menu (menu) {}
    virtual ~ZuJuceMenuScreen() = default;

    /** Adds the page's rows, or does its work and names the next page. */
    virtual void build (ZuJuceMenu& menu) = 0;

    /** Row width 300, the title, then build. */
    virtual void show();

    /** The processor of the menu's editor; null without menu or editor. */
    ZuJuceProcessorBase* getProcessor() const;

    ZuJuceMenu* getMenu() const noexcept { return m_menu; }

private:
    ZuJuceMenu* m_menu;

    ZuJuceMenuScreen (const ZuJuceMenuScreen&) = delete;
    ZuJuceMenuScreen& operator= (const ZuJuceMenuScreen&) = delete;
};

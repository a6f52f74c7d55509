/*
 * Builds the page shown when a newer version exists: two wrapped paragraphs with gaps, a link to
 * the page that opens the downloads hotlink, and a Back link to the main page.
 */
#include "editor/menu/pages/ZuJuceMenuScreenNewerVersionAvailable.h"

#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenOpenMyDownloads.h"

void ZuJuceMenuScreenNewerVersionAvailable::build (ZuJuceMenu& menu)
{
    menu.addWrappedText ("A newer version of this plug-in is available.");
    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addWrappedText ("To download the latest version, visit your account page by clicking on the link below.");
    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addLinkItem ("Visit 'My Downloads'", std::make_unique<ZuJuceMenuScreenOpenMyDownloads> (&menu));
    menu.addLinkItem ("Back", std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

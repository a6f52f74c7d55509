/*
 * Opens the hotlink under the given key through the menu, then queues the main page so the menu
 * returns there.
 */
#include "editor/menu/pages/ZuJuceMenuScreenOpenMyDownloads.h"

#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"

void ZuJuceMenuScreenOpenMyDownloads::build (ZuJuceMenu& menu)
{
    menu.openHotlink ("DOWNLOAD_CR", true, false);
    menu.setNextPage (std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

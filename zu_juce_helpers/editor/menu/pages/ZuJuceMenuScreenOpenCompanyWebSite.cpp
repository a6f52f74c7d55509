/*
 * Opens the hotlink under the given key through the menu, then queues the main page so the menu
 * returns there.
 */
#include "editor/menu/pages/ZuJuceMenuScreenOpenCompanyWebSite.h"

#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"

void ZuJuceMenuScreenOpenCompanyWebSite::build (ZuJuceMenu& menu)
{
    menu.openHotlink ("BACK_BUTTON_NORMAL", true, false);
    menu.setNextPage (std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

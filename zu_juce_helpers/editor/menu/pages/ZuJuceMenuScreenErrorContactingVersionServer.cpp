/*
 * Builds the page shown when the version list could not be fetched: a wrapped explanation, a gap,
 * then a Retry link that builds a new update-check page and a Back link to the main page.
 */
#include "editor/menu/pages/ZuJuceMenuScreenErrorContactingVersionServer.h"

#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenCheckForUpdates.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"

void ZuJuceMenuScreenErrorContactingVersionServer::build (ZuJuceMenu& menu)
{
    menu.addWrappedText ("There was an error contacting the version server. Please make sure you are connected to the internet and then try again.");
    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addLinkItem ("Retry", std::make_unique<ZuJuceMenuScreenCheckForUpdates> (&menu));
    menu.addLinkItem ("Back", std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

/*
 * Shows that the installed version is the latest release, with a gap before a single Ok link back
 * to the main page.
 */
#include "editor/menu/pages/ZuJuceMenuScreenHaveCurrentVersion.h"

#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"

void ZuJuceMenuScreenHaveCurrentVersion::build (ZuJuceMenu& menu)
{
    menu.addWrappedText ("You have the latest release version of this plug-in installed.");
    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addLinkItem ("Ok", std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

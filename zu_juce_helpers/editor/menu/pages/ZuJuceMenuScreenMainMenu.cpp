/*
 * Builds the first page of the menu from the processor's product info: a version line, the rights
 * line, then links whose pages are built when chosen. The venue edition gets only the credits link
 * and Close; other builds also get the manual, update and feedback links.
 */
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"

#include "core/product/ZuProductInfo.h"
#include "core/processor/ZuJuceProcessorBase.h"
#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/ZuMenuWebLinks.h"
#include "editor/menu/pages/ZuJuceMenuScreenCheckForUpdates.h"
#include "editor/menu/pages/ZuJuceMenuScreenCreditsAndOptions.h"
#include "editor/menu/pages/ZuJuceMenuScreenGoToFeedbackWebpage.h"
#include "editor/menu/pages/ZuJuceMenuScreenOpenManual.h"
#include "editor/menu/pages/ZuJuceMenuScreenPluginGui.h"

void ZuJuceMenuScreenMainMenu::build (ZuJuceMenu& menu)
{
    auto* processor = getProcessor();
    // Without a processor the page is built as the non-venue edition.
    const bool venue = processor != nullptr && processor->isVenueVersion();
    // An empty version string leaves the line reading "Version  64bit".
    const auto version = processor != nullptr ? processor->getProductInfo().version : juce::String();

    // For example, version 1.2.3 in the venue edition gives "Version 1.2.3 64bit (VENUE)".
    menu.addTextItem ("Version " + version + " 64bit" + (venue ? " (VENUE)" : ""), ZuJuceMenu::textRowHeight);
    menu.addTextItem (zu::menu::rightsLine, ZuJuceMenu::textRowHeight);
    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addLinkItem ("Credits and Options", std::make_unique<ZuJuceMenuScreenCreditsAndOptions> (&menu));

    // The venue edition goes without the links that need the web or the install folder.
    if (! venue)
    {
        menu.addLinkItem ("Open manual", std::make_unique<ZuJuceMenuScreenOpenManual> (&menu));
        menu.addLinkItem ("Check for updates", std::make_unique<ZuJuceMenuScreenCheckForUpdates> (&menu));
        menu.addLinkItem ("Provide feedback", std::make_unique<ZuJuceMenuScreenGoToFeedbackWebpage> (&menu));
    }

    menu.addSpace (ZuJuceMenu::groupGap);
    // The PluginGui page closes the menu rather than showing a page.
    menu.addLinkItem (" Close ", std::make_unique<ZuJuceMenuScreenPluginGui> (&menu));
}

/*
 * Opens the feedback page, then queues the main page as the next one to build, so this page adds
 * no rows of its own.
 */
#include "editor/menu/pages/ZuJuceMenuScreenGoToFeedbackWebpage.h"

#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"

void ZuJuceMenuScreenGoToFeedbackWebpage::build (ZuJuceMenu& menu)
{
    menu.openFeedbackPage();
    menu.setNextPage (std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

/*
 * Warns that a pre-release is installed, in two wrapped paragraphs split by gaps, then an Ok link
 * back to the main page.
 */
#include "editor/menu/pages/ZuJuceMenuScreenHavePreReleaseVersion.h"

#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/ZuMenuWebLinks.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"

void ZuJuceMenuScreenHavePreReleaseVersion::build (ZuJuceMenu& menu)
{
    // Wrapping the literal in juce::String makes + a string join rather than pointer arithmetic,
    // whatever character type the support address constant has.
    menu.addWrappedText (juce::String ("You have a pre-release or beta version of this plug-in installed. If you discover any issues, please email ")
                         + zu::menu::supportAddress);
    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addWrappedText ("As this software has not been officially released, it is recommended that you do not use it in a production environment.");
    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addLinkItem ("Ok", std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

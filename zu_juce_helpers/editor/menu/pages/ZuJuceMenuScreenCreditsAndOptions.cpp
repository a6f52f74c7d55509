#include "editor/menu/pages/ZuJuceMenuScreenCreditsAndOptions.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "editor/ZuJuceEditorBase.h"
#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/ZuMenuWebLinks.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenOpenCompanyWebSite.h"

namespace
{
/** The technology line for a wrapper type (this system's numbering); empty for others. */
juce::String technologyLine (int wrapperType)
{
    switch (wrapperType)
    {
        case 1:
            return "VST by Steinberg Media Technologies GmbH";
        case 2:
            return "VST3 by Steinberg Media Technologies GmbH";
        case 3:
            return "AU by Apple Computer Inc";
        case 5:
            return "AudioSuite and RTAS technology by Avid";
        case 6:
            return "AAX technology by Avid";
        default:
            return {};
    }
}
} // namespace

void ZuJuceMenuScreenCreditsAndOptions::build (ZuJuceMenu& menu)
{
    auto* editor = menu.getEditor();
    auto* processor = getProcessor();
    if (editor == nullptr || processor == nullptr)
        return;

    constexpr int wideRowWidth = 350;
    ZuJuceMenu::setMenuRowWidth (wideRowWidth);
    menu.addHeading ("Options");

    if (editor->hasProfilingOptions())
    {
        menu.addToggleItem ("Show profiling", processor->getShowProfilingId(), 0);
        menu.addToggleItem ("Export Support", processor->getExportSupportId(), 1);
    }
    else
    {
        menu.addToggleItem ("Show profiling", processor->getShowProfilingId(), 2);
        menu.addToggleItem ("Export Support", processor->getExportSupportId(), 2);
    }

    editor->addProductOptions (menu);
    menu.addSpace (ZuJuceMenu::groupGap);

    menu.addHeading ("Credits");
    auto names = zu::menu::getContributors();
    names.addArray (editor->getProductCredits());
    zu::menu::shuffleCredits (names, menu.getRandomSource());
    menu.addWrappedText (names.joinIntoString (", "));
    menu.addSpace (ZuJuceMenu::groupGap);

    const auto technology = technologyLine (processor->getWrapperTypeNumber());
    if (technology.isNotEmpty())
        menu.addTextItem (technology, ZuJuceMenu::textRowHeight);

    editor->addProductCreditItems (menu);
    editor->addProductItemsAfterCredits (menu);
    menu.addSpace (ZuJuceMenu::groupGap);

    if (! processor->isVenueVersion())
    {
        menu.addSpace (ZuJuceMenu::groupGap);
        menu.addLinkItem (zu::menu::webSiteLabel, std::make_unique<ZuJuceMenuScreenOpenCompanyWebSite> (&menu));
    }

    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addLinkItem ("Back", std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

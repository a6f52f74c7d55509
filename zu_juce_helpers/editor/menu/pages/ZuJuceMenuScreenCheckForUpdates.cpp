#include "editor/menu/pages/ZuJuceMenuScreenCheckForUpdates.h"

#include "core/product/ZuProductInfo.h"
#include "core/processor/ZuJuceProcessorBase.h"
#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/ZuMenuWebLinks.h"
#include "editor/menu/pages/ZuJuceMenuScreenErrorContactingVersionServer.h"
#include "editor/menu/pages/ZuJuceMenuScreenHaveCurrentVersion.h"
#include "editor/menu/pages/ZuJuceMenuScreenHavePreReleaseVersion.h"
#include "editor/menu/pages/ZuJuceMenuScreenNewerVersionAvailable.h"

void ZuJuceMenuScreenCheckForUpdates::build (ZuJuceMenu& menu)
{
    using Result = zu::menu::UpdateCheckResult;
    auto* processor = getProcessor();

    // Blocks the message thread for at most the menu's web timeout; frames go on.
    auto result = Result::errorContactingServer;
    if (processor != nullptr)
    {
        const auto& product = processor->getProductInfo();
        const auto answer = menu.openHotlink ("GET_VERSIONS", false, true);
        result = zu::menu::evaluateVersionAnswer (answer, product.updateCode, product.version);
    }

    switch (result)
    {
        case Result::newerVersionAvailable:
            menu.setNextPage (std::make_unique<ZuJuceMenuScreenNewerVersionAvailable> (&menu));
            break;
        case Result::haveCurrentVersion:
            menu.setNextPage (std::make_unique<ZuJuceMenuScreenHaveCurrentVersion> (&menu));
            break;
        case Result::havePreReleaseVersion:
            menu.setNextPage (std::make_unique<ZuJuceMenuScreenHavePreReleaseVersion> (&menu));
            break;
        case Result::errorContactingServer:
            menu.setNextPage (std::make_unique<ZuJuceMenuScreenErrorContactingVersionServer> (&menu));
            break;
    }
}

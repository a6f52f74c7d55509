#include "editor/menu/pages/ZuJuceMenuScreenOpenManualError.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "core/system/ZuInstallPaths.h"
#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/ZuMenuWebLinks.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"

void ZuJuceMenuScreenOpenManualError::build (ZuJuceMenu& menu)
{
    auto* processor = getProcessor();
    const auto path = processor != nullptr ? getManualPath (processor->getProductInfo()) : juce::String();

    // A line break after the path, which may be long and has no full stop of its own.
    menu.addWrappedText ("I'm sorry, I wasn't able to find the manual at " + path + "\n"
                         + "You may need to re-run the installer for this plug-in. If that doesn't help please email "
                         + zu::menu::supportAddress);
    menu.addSpace (ZuJuceMenu::groupGap);
    menu.addLinkItem ("Ok", std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
}

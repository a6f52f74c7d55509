/*
 * Looks up the manual path in the processor's product info and tries to open it in the default
 * application. It then queues the main page on success, or the manual-error page on failure.
 */
#include "editor/menu/pages/ZuJuceMenuScreenOpenManual.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "core/system/ZuInstallPaths.h"
#include "editor/menu/ZuJuceMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenMainMenu.h"
#include "editor/menu/pages/ZuJuceMenuScreenOpenManualError.h"

#include <zu_platform/ZuLauncher.h>

void ZuJuceMenuScreenOpenManual::build (ZuJuceMenu& menu)
{
    auto* processor = getProcessor();
    // Without a processor the path is empty, which fails the absolute-path test below.
    const auto path = processor != nullptr ? getManualPath (processor->getProductInfo()) : juce::String();

    // A relative path (a bad "Install Folder") names no file here.
    const bool opened = juce::File::isAbsolutePath (path) && juce::File (path).exists()
                        && zu::platform::openWithDefaultApplication (path.toStdString());

    // Any failing step (relative path, missing file, launcher failure) leads to the error page,
    // which shows the path.
    if (opened)
        menu.setNextPage (std::make_unique<ZuJuceMenuScreenMainMenu> (&menu));
    else
        menu.setNextPage (std::make_unique<ZuJuceMenuScreenOpenManualError> (&menu));
}

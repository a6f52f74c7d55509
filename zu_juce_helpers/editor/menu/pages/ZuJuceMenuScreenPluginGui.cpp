#include "editor/menu/pages/ZuJuceMenuScreenPluginGui.h"

#include "core/processor/ZuJuceProcessorBase.h"
#include "editor/menu/ZuJuceMenu.h"

void ZuJuceMenuScreenPluginGui::build (ZuJuceMenu&)
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return;

    // The editor's next update sees the change and closes the menu; closing
    // from inside this page's own build would delete the page under it.
    const int id = processor->getShowBaseMenuId();
    processor->setParam (id, 0.0f, false);
    processor->getParameterRecord (id).changed = 1;
    processor->setGuiRefreshNeeded (true);
}

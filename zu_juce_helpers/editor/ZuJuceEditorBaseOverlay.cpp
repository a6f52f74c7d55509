#include "editor/ZuJuceEditorBase.h"

void ZuJuceEditorBase::renderOverlay()
{
    renderProductOverlay();
}

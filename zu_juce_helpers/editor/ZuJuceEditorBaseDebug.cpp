#include "editor/ZuJuceEditorBase.h"

void ZuJuceEditorBase::scaleWindowStep() {}

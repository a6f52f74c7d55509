/*
 * Declares the Brixel editor's shared members and forwards construction to ZuJuceEditorBase.
 */
#include "BrixelEditorBase.h"

BrixelEditorBase::BrixelEditorBase (ZuJuceProcessorBase& processor)
    : ZuJuceEditorBase (processor)
{
}

BrixelEditorBase::~BrixelEditorBase() = default;

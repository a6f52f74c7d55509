/*
 * Only a defaulted constructor and destructor; the non-dimming alpha is defined inline.
 */
#include "BrixelSelectorControl.h"

BrixelSelectorControl::BrixelSelectorControl() = default;
BrixelSelectorControl::~BrixelSelectorControl() = default;

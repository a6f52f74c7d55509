/*
 * Default hooks for a filter: prepare and reset do nothing, and update always reports the filter
 * as ready.
 */
#include "core/audio/ZuJuceFilter.h"

void ZuJuceFilter::prepare (ZuJuceFilterContext*, double) {}

void ZuJuceFilter::reset (ZuJuceFilterContext*) {}

bool ZuJuceFilter::update (ZuJuceFilterContext*) { return true; }

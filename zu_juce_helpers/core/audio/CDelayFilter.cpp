/*
 * Instantiates CDelayFilter<float> once here, matching the header's extern template declaration.
 */
#include "core/audio/CDelayFilter.h"

template class CDelayFilter<float>;

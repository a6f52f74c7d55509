#include "core/CDelayFilter.h"

template class CDelayFilter<float>;

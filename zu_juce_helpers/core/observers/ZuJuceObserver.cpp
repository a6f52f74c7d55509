/*
 * Gives the abstract observer its defaulted destructor, defined out of line.
 */
#include "core/observers/ZuJuceObserver.h"

ZuJuceObserver::~ZuJuceObserver() = default;

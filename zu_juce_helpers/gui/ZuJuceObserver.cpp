#include "gui/ZuJuceObserver.h"

ZuJuceObserver::~ZuJuceObserver() = default;

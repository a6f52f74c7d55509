#pragma once

#include "ZuAaxObject.h"

/** The effect-parameters interface as a library object: the host's
    interface first, the CACFUnknown part after it.

    Threads: as CACFUnknown; the operations say their own.
*/
class AAX_IEffectParameters : public ZuAaxObject<AAX_IACFEffectParameters_V4>
{
protected:
    AAX_IEffectParameters() = default;
    ~AAX_IEffectParameters() override = default;
};

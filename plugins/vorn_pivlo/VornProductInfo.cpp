#include "VornProductInfo.h"

#include "VornProcessor.h"

#include <VornBinaryData.h>

const ZuProductInfo& getVornProductInfo()
{
    static const ZuProductInfo product {
        "VornProcessor", // name
        "1.0.3.0", // version
        "Vorn_1", // key
        "VornProcessor", // manual name
        "VornProcessor", // menu name
        "Vorn", // update code
        "Vorn_1", // feedback id
        &VornBinaryData::getNamedResource,
        &createPlugInInstanceOfType<VornProcessor>,
        // The command ids, in the order of ZuProductInfo::CommandIds.
        {
            VornProcessor::paramShowBaseMenu,
            VornProcessor::paramUndo,
            VornProcessor::paramRedo,
            VornProcessor::paramAB,
            VornProcessor::paramAtoB,
            VornProcessor::paramPresetNext,
            VornProcessor::paramPresetPrev,
            VornProcessor::paramShowProfiling,
            VornProcessor::paramExportSupport,
            VornProcessor::paramRouting,
            VornProcessor::paramRoutingDefault,
            VornProcessor::paramRoutingDefault71,
            VornProcessor::paramRoutingDefault712,
            VornProcessor::paramRoutingDefault714,
            VornProcessor::paramTimecodeFramerate,
            VornProcessor::paramTimecodeFramerateDefault,
            VornProcessor::paramMapVersion,
            VornProcessor::paramPersistentMapVersion,
            VornProcessor::paramResetToPreset,
            VornProcessor::paramTimecodeSupport,
        }
    };
    return product;
}

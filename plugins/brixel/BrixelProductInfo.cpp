/*
 * Builds the record that the framework reads once for Brixel64: its identity strings, its binary
 * resources, a factory that makes a BrixelProcessor, and the BrixelParam ids that serve as its
 * framework commands.
 */
#include "BrixelProductInfo.h"

#include "BrixelProcessor.h"

#include <BrixelBinaryData.h>

const ZuProductInfo& getBrixelProductInfo()
{
    // A function-local static is built on the first call, once even if first calls race, and every
    // caller gets that same object back. The command ids are matched by position, so an id in the
    // wrong slot binds the wrong command.
    static const ZuProductInfo product {
        "Brixel", // name
        "1.3.1.0", // version
        "Brixel_1", // key
        "Brixel", // manual name
        "Brixel", // menu name
        "Brixel", // update code
        "Brixel_1", // feedback id
        &BrixelBinaryData::getNamedResource,
        &createPlugInInstanceOfType<BrixelProcessor>,
        // The command ids, in the order of ZuProductInfo::CommandIds.
        {
            BrixelParam::showBaseMenu,
            BrixelParam::undo,
            BrixelParam::redo,
            BrixelParam::ab,
            BrixelParam::aToB,
            BrixelParam::presetNext,
            BrixelParam::presetPrev,
            BrixelParam::showProfiling,
            BrixelParam::exportSupport,
            BrixelParam::routing,
            BrixelParam::routingDefault,
            BrixelParam::routingDefault71,
            BrixelParam::routingDefault712,
            BrixelParam::routingDefault714,
            BrixelParam::timecodeFramerate,
            BrixelParam::timecodeFramerateDefault,
            BrixelParam::paramMapVersion,
            BrixelParam::persistentParamMapVersion,
            BrixelParam::resetToPreset,
            BrixelParam::timecodeSupport,
        }
    };
    return product;
}

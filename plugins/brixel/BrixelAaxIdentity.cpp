// How Brixel64 describes itself to an AAX host.

#include <ZuAaxProductEntry.h>
#include <core/product/ZuProductServices.h>

// A function-local static, built once on the first call; every call returns a reference to that
// same identity.
const zu::aax::ZuAaxProductIdentity& zuAaxProductIdentity()
{
    static const zu::aax::ZuAaxProductIdentity identity {
        "com.tovianaudio.Brixel",
        "Tovian Audio",
        "Tovian Brixel",
        0x01030100,
        zu::aax::fourCharCode ("TVAU"),
        zu::aax::fourCharCode ("BXL0"),
        zu::aax::fourCharCode ("BYL0"),
        0,
        createPlugInInstance
    };
    return identity;
}

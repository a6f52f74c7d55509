// How Pivlo64 describes itself to an AAX host.

#include <ZuAaxProductEntry.h>
#include <core/product/ZuProductServices.h>

// Returns one identity record, built on the first call, from which the AAX wrapper reads Pivlo64's
// identifiers, codes and factory.
const zu::aax::ZuAaxProductIdentity& zuAaxProductIdentity()
{
    // The fields are positional, so their order must match ZuAaxProductIdentity's members.
    static const zu::aax::ZuAaxProductIdentity identity {
        "com.tovianaudio.Vorn",
        "Tovian Audio",
        "Tovian Pivlo",
        0x01000200,
        zu::aax::fourCharCode ("TVAU"),
        zu::aax::fourCharCode ("VP00"),
        zu::aax::fourCharCode ("VQ00"),
        102,
        createPlugInInstance
    };
    return identity;
}

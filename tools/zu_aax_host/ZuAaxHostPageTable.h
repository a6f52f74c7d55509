/*
 * Declares a page table whose seventeen operations each log their single opaque argument and
 * return the result set for their op number, or success otherwise. QueryInterface answers a
 * versioned identifier only for versions in the set passed in.
 */
#pragma once

#include "ZuAaxHostObject.h"

/** A host page table, in versions 1 and 2 as chosen; every operation only
    records its argument.

    Threads: any.
*/
class ZuAaxHostPageTable : public ZuAaxHostObject<AAX_IACFPageTable_V2>
{
public:
    /* Identifiers are listed version 1 first, so with a set of {1} queries for the version 2
       identifier fail. */
    ZuAaxHostPageTable (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::pageTableV1, zu::aax::uid::pageTableV2 })
    {
    }

    /* The first number given to call is the defining version, not the offered set: ops 1 to 9 log
       version 1 even when only version 2 is offered. */
    AAX_Result Op01 (zu::aax::Opaque a) override { return call (1, 1, a); }
    AAX_Result Op02 (zu::aax::Opaque a) override { return call (1, 2, a); }
    AAX_Result Op03 (zu::aax::Opaque a) override { return call (1, 3, a); }
    AAX_Result Op04 (zu::aax::Opaque a) override { return call (1, 4, a); }
    AAX_Result Op05 (zu::aax::Opaque a) override { return call (1, 5, a); }
    AAX_Result Op06 (zu::aax::Opaque a) override { return call (1, 6, a); }
    AAX_Result Op07 (zu::aax::Opaque a) override { return call (1, 7, a); }
    AAX_Result Op08 (zu::aax::Opaque a) override { return call (1, 8, a); }
    AAX_Result Op09 (zu::aax::Opaque a) override { return call (1, 9, a); }
    /* Ops 10 to 17 belong to version 2 and log that version. */
    AAX_Result Op10 (zu::aax::Opaque a) override { return call (2, 10, a); }
    AAX_Result Op11 (zu::aax::Opaque a) override { return call (2, 11, a); }
    AAX_Result Op12 (zu::aax::Opaque a) override { return call (2, 12, a); }
    AAX_Result Op13 (zu::aax::Opaque a) override { return call (2, 13, a); }
    AAX_Result Op14 (zu::aax::Opaque a) override { return call (2, 14, a); }
    AAX_Result Op15 (zu::aax::Opaque a) override { return call (2, 15, a); }
    AAX_Result Op16 (zu::aax::Opaque a) override { return call (2, 16, a); }
    AAX_Result Op17 (zu::aax::Opaque a) override { return call (2, 17, a); }
};

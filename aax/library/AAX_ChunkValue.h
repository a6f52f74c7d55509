#pragma once

#include "AAX_CString.h"

/** One typed, named entry of the 'elck' chunk data, as the chunk data
    parser keeps it. number holds the value's bits: the double itself, a
    float's or 32-bit integer's bits in the low 4 bytes, a 16-bit integer in
    the low 2 (zero-extended).

    Threads: a plain value.
*/
struct AAX_ChunkValue
{
    /** What the two-character prefix of an entry names. */
    enum Type : int32_t
    {
        unknownType = 0, ///< a prefix the reader did not recognise: no value
        floatType = 1,
        int32Type = 2,
        doubleType = 3,
        int16Type = 4,
        stringType = 5
    };

    int32_t type = unknownType;
    AAX_CString name;
    uint64_t number = 0;
    AAX_CString text;
};

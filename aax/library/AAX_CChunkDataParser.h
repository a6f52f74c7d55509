#pragma once

#include "AAX_ChunkValue.h"

#include <vector>

/** Builds and reads the data of the 'elck' chunk ("Complete Controls
    State"): a 01 01 01 01 header, then one entry per value, each a
    two-character type prefix ("f_", "l_", "d_", "s_", "r_"), the name and
    a NUL, zero padding to a multiple of 4, and the value in big-endian
    order (strings NUL-terminated and padded to a multiple of 4).

    The record comes from the host and is not trusted: reading never goes
    past the record's size, takes at most 255 bytes of any text, and stops
    at the first value that would cross either limit, keeping the entries
    before it. Writing never passes the size GetChunkDataSize computed.

    Threads: no lock; one chunk operation at a time per parser (the effect
    parameters serialise theirs).
*/
class AAX_CChunkDataParser
{
public:
    /** What GetChunkData answers when the data cannot be written. */
    static constexpr AAX_Result writeFailed = -333;
    /** The longest text the reader takes (prefix and name, or a string value). */
    static constexpr int32_t maxTextLength = 255;

    AAX_CChunkDataParser() = default;
    virtual ~AAX_CChunkDataParser() = default;

    //==============================================================================
    /** Forgets every value, the version and the last look-up. */
    void Clear();
    void AddDouble (const char* name, double value);
    void AddInt32 (const char* name, int32_t value);
    void AddString (const char* name, const AAX_CString& value);

    /** The index of the entry with this name, searching on from the last
        hit and wrapping round, or -1. */
    int32_t FindIndex (const char* name);
    /** @returns false, writing nothing, when there is no entry of that type
                 under name (null counts as the empty name). */
    bool FindDouble (const char* name, double* value);
    bool FindInt32 (const char* name, int32_t* value);
    bool FindString (const char* name, AAX_IString* value);

    //==============================================================================
    /** The data bytes the current values need, or -1 when that exceeds
        what a record's size field can hold. */
    int32_t GetChunkDataSize() const;
    /** Writes the data and the size field; the record must have room for
        GetChunkDataSize() data bytes. @returns 0, or writeFailed. */
    AAX_Result GetChunkData (AAX_ChunkRecord* record) const;
    /** Replaces the values with those read from record (none when the
        record is too short or its header differs).
        @returns whether the data was read whole: the header, then only
                 complete entries of known types (the empty chunk included).
                 A chunk that is not whole is not one the writer made. */
    bool ReadChunkData (const AAX_ChunkRecord* record);

    //==============================================================================
    int32_t Version() const noexcept { return m_version; }
    const std::vector<AAX_ChunkValue>& Values() const noexcept { return m_values; }

private:
    int32_t m_lastFoundIndex = -1;
    int32_t m_version = -1;
    std::vector<AAX_ChunkValue> m_values;
};

#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <cstring>
#include <vector>

/** A chunk record as the host allocates one: the header and exactly the
    data bytes its size field claims, in one heap block, so that a read or
    write past the data is caught by AddressSanitizer.

    Threads: a plain value; one thread at a time.
*/
class ZuAaxHostChunk
{
public:
    /** A record with room for size data bytes, zeroed. */
    explicit ZuAaxHostChunk (size_t size)
        : m_bytes (AAX_ChunkRecordHeaderSize + size)
    {
        setSizeField ((int32_t) size);
    }

    /** A record holding data, its size field set to match. */
    explicit ZuAaxHostChunk (const std::vector<unsigned char>& data)
        : ZuAaxHostChunk (data.size())
    {
        if (! data.empty())
            std::memcpy (m_bytes.data() + AAX_ChunkRecordHeaderSize, data.data(), data.size());
    }

    AAX_ChunkRecord* record() noexcept { return reinterpret_cast<AAX_ChunkRecord*> (m_bytes.data()); }

    /** The size field as written (the library may change it). */
    int32_t sizeField() const noexcept
    {
        int32_t size = 0;
        std::memcpy (&size, m_bytes.data(), sizeof (size));
        return size;
    }

    void setSizeField (int32_t size) noexcept { std::memcpy (m_bytes.data(), &size, sizeof (size)); }

    /** The data bytes the record has room for. */
    std::vector<unsigned char> data() const { return { m_bytes.begin() + (std::ptrdiff_t) AAX_ChunkRecordHeaderSize, m_bytes.end() }; }

private:
    std::vector<unsigned char> m_bytes;
};

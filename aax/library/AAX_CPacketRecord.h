#pragma once

#include <cstdint>
#include <vector>

/** One coefficient packet: the algorithm field it goes to, whether it must
    be sent again, and its payload. New records are dirty, so the first
    dispatch sends each once.

    Owned by the packet dispatcher; handlers fill it under the dispatcher's lock.

    Threads: under the dispatcher's lock only.
*/
class AAX_CPacketRecord
{
public:
    explicit AAX_CPacketRecord (int32_t fieldIndex) noexcept : m_fieldIndex (fieldIndex) {}

    int32_t FieldIndex() const noexcept { return m_fieldIndex; }

    bool IsDirty() const noexcept { return m_dirty; }
    void SetDirty (bool dirty) noexcept { m_dirty = dirty; }

    uint32_t PayloadSize() const noexcept { return (uint32_t) m_payload.size(); }
    /** Resizes the payload to exactly size bytes (new bytes zero). */
    void SetPayloadSize (uint32_t size) { m_payload.resize (size); }
    unsigned char* Payload() noexcept { return m_payload.data(); }
    const unsigned char* Payload() const noexcept { return m_payload.data(); }

private:
    int32_t m_fieldIndex;
    bool m_dirty = true;
    std::vector<unsigned char> m_payload;
};

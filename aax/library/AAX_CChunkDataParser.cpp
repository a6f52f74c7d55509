#include "AAX_CChunkDataParser.h"

#include "AAX_CHostTrace.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <type_traits>
#include <utility>

namespace
{
constexpr unsigned char headerByte = 0x01;
constexpr int64_t headerSize = 4;
constexpr int64_t prefixSize = 2;

constexpr int64_t roundUpTo4 (int64_t n) { return (n + 3) & ~int64_t (3); }

const char* prefixOf (int32_t type)
{
    switch (type)
    {
        case AAX_ChunkValue::floatType:
            return "f_";
        case AAX_ChunkValue::int32Type:
            return "l_";
        case AAX_ChunkValue::doubleType:
            return "d_";
        case AAX_ChunkValue::int16Type:
            return "s_";
        case AAX_ChunkValue::stringType:
            return "r_";
        default:
            return nullptr;
    }
}

/** Bytes of the value itself, as written (padding after it not counted). */
int64_t valueBytes (const AAX_ChunkValue& value)
{
    switch (value.type)
    {
        case AAX_ChunkValue::doubleType:
            return 8;
        case AAX_ChunkValue::int16Type:
            return 2;
        case AAX_ChunkValue::stringType:
            return (int64_t) value.text.Length() + 1;
        case AAX_ChunkValue::unknownType:
            return 0;
        default:
            return 4;
    }
}

/** Bytes of the value with its padding: where the next entry starts. */
int64_t valueSpan (const AAX_ChunkValue& value)
{
    switch (value.type)
    {
        case AAX_ChunkValue::int16Type:
            return 4;
        case AAX_ChunkValue::stringType:
            return roundUpTo4 (valueBytes (value));
        default:
            return valueBytes (value);
    }
}

void writeBigEndian (unsigned char* to, uint64_t bits, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        to[i] = (unsigned char) (bits >> (8 * (byteCount - 1 - i)));
}

uint64_t readBigEndian (const unsigned char* from, int byteCount)
{
    uint64_t bits = 0;
    for (int i = 0; i < byteCount; ++i)
        bits = (bits << 8) | from[i];
    return bits;
}

/** Length of the NUL-terminated text at from, looking at most limit bytes;
    limit when no NUL comes first. */
int64_t textLength (const unsigned char* from, int64_t limit)
{
    const void* nul = std::memchr (from, 0, (size_t) limit);
    return nul != nullptr ? static_cast<const unsigned char*> (nul) - from : limit;
}

AAX_CString textOf (const unsigned char* from, int64_t length)
{
    return AAX_CString (std::string (reinterpret_cast<const char*> (from), (size_t) length).c_str());
}

/** An entry's type and the bytes of its number (0: none, or a string) by
    the first letter of its prefix. */
std::pair<int32_t, int> entryKindOf (unsigned char letter)
{
    switch (letter)
    {
        case 'd':
            return { AAX_ChunkValue::doubleType, 8 };
        case 'f':
            return { AAX_ChunkValue::floatType, 4 };
        case 'l':
            return { AAX_ChunkValue::int32Type, 4 };
        case 's':
            return { AAX_ChunkValue::int16Type, 2 };
        case 'r':
            return { AAX_ChunkValue::stringType, 0 };
        default:
            return { AAX_ChunkValue::unknownType, 0 };
    }
}

template <typename Number>
uint64_t bitsOf (Number number)
{
    static_assert (sizeof (Number) <= sizeof (uint64_t));
    typename std::conditional<sizeof (Number) == 8, uint64_t, uint32_t>::type bits = 0;
    std::memcpy (&bits, &number, sizeof (Number));
    return bits;
}
} // namespace

//==============================================================================
void AAX_CChunkDataParser::Clear()
{
    m_lastFoundIndex = -1;
    m_version = -1;
    m_values.clear();
}

void AAX_CChunkDataParser::AddDouble (const char* name, double value)
{
    m_values.push_back ({ AAX_ChunkValue::doubleType, AAX_CString (name), bitsOf (value), {} });
}

void AAX_CChunkDataParser::AddInt32 (const char* name, int32_t value)
{
    m_values.push_back ({ AAX_ChunkValue::int32Type, AAX_CString (name), bitsOf (value), {} });
}

void AAX_CChunkDataParser::AddString (const char* name, const AAX_CString& value)
{
    m_values.push_back ({ AAX_ChunkValue::stringType, AAX_CString (name), 0, value });
}

int32_t AAX_CChunkDataParser::FindIndex (const char* name)
{
    const AAX_CString wanted (name);
    const auto count = (int32_t) m_values.size();

    // Looking names up in the order they were written costs one comparison each.
    if (m_lastFoundIndex >= count - 1)
        m_lastFoundIndex = -1;

    for (int32_t i = m_lastFoundIndex + 1; i < count; ++i)
    {
        if (m_values[(size_t) i].name == wanted)
            return m_lastFoundIndex = i;
    }

    for (int32_t i = 0; i <= m_lastFoundIndex; ++i)
    {
        if (m_values[(size_t) i].name == wanted)
            return m_lastFoundIndex = i;
    }
    return -1;
}

bool AAX_CChunkDataParser::FindDouble (const char* name, double* value)
{
    const int32_t index = FindIndex (name);
    if (index < 0 || m_values[(size_t) index].type != AAX_ChunkValue::doubleType || value == nullptr)
        return false;
    std::memcpy (value, &m_values[(size_t) index].number, sizeof (double));
    return true;
}

bool AAX_CChunkDataParser::FindInt32 (const char* name, int32_t* value)
{
    const int32_t index = FindIndex (name);
    if (index < 0 || m_values[(size_t) index].type != AAX_ChunkValue::int32Type || value == nullptr)
        return false;
    *value = (int32_t) (uint32_t) m_values[(size_t) index].number;
    return true;
}

bool AAX_CChunkDataParser::FindString (const char* name, AAX_IString* value)
{
    const int32_t index = FindIndex (name);
    if (index < 0 || m_values[(size_t) index].type != AAX_ChunkValue::stringType || value == nullptr)
        return false;
    value->Set (m_values[(size_t) index].text.Get());
    return true;
}

//==============================================================================
int32_t AAX_CChunkDataParser::GetChunkDataSize() const
{
    int64_t size = headerSize;
    for (const auto& value : m_values)
    {
        size += roundUpTo4 (prefixSize + (int64_t) value.name.Length() + 1) + valueSpan (value);
        if (size > INT32_MAX)
            return -1;
    }
    return (int32_t) size;
}

AAX_Result AAX_CChunkDataParser::GetChunkData (AAX_ChunkRecord* record) const
{
    const int32_t size = GetChunkDataSize();
    if (size < headerSize || record == nullptr)
        return writeFailed;

    unsigned char* data = record->data;
    std::memset (data, 0, (size_t) size);
    std::memset (data, headerByte, (size_t) headerSize);

    int64_t position = headerSize;
    for (const auto& value : m_values)
    {
        const int64_t nameLength = value.name.Length();
        const int64_t valuePosition = roundUpTo4 (position + prefixSize + nameLength + 1);
        if (valuePosition + valueSpan (value) > size)
        {
            AAX_CHostTrace::Trace (AAX_CHostTrace::errorPriority, "AAX_CChunkDataParser::GetChunkData ERROR: %s", "aborting: chunk data will overflow buffer");
            return writeFailed;
        }

        if (const char* prefix = prefixOf (value.type))
            std::memcpy (data + position, prefix, (size_t) prefixSize);
        std::memcpy (data + position + prefixSize, value.name.Get(), (size_t) nameLength + 1);
        position = valuePosition;

        switch (value.type)
        {
            case AAX_ChunkValue::doubleType:
                writeBigEndian (data + position, value.number, 8);
                break;
            case AAX_ChunkValue::int16Type:
                writeBigEndian (data + position, value.number, 2);
                break;
            case AAX_ChunkValue::stringType:
                std::memcpy (data + position, value.text.Get(), (size_t) value.text.Length() + 1);
                break;
            case AAX_ChunkValue::unknownType:
                break;
            default:
                writeBigEndian (data + position, value.number, 4);
                break;
        }
        position += valueSpan (value);
    }

    record->size = size;
    return AAX_SUCCESS;
}

bool AAX_CChunkDataParser::ReadChunkData (const AAX_ChunkRecord* record)
{
    Clear();
    if (record == nullptr)
        return false;

    m_version = record->version;

    const int64_t size = record->size;
    const unsigned char* data = record->data;
    if (size < headerSize)
        return false;
    for (int64_t i = 0; i < headerSize; ++i)
        if (data[i] != headerByte)
            return false;

    // Whole until an entry is cut short, unterminated or of an unknown type;
    // reading goes on past an unknown entry as it always has.
    bool whole = true;
    int64_t position = headerSize;
    while (position < size)
    {
        const int64_t limit = std::min<int64_t> (size - position, maxTextLength);
        const int64_t length = textLength (data + position, limit);
        const unsigned char* text = data + position;
        position = roundUpTo4 (position + length + 1);

        AAX_ChunkValue value;
        value.name = length > prefixSize ? textOf (text + prefixSize, length - prefixSize) : AAX_CString();

        // Only the first letter of the prefix counts.
        const auto [type, byteCount] = entryKindOf (length > 0 ? text[0] : 0);
        value.type = type;
        if (length >= limit || length < prefixSize || value.type == AAX_ChunkValue::unknownType)
            whole = false;

        if (value.type == AAX_ChunkValue::stringType)
        {
            // The text and its NUL must lie within the size and the text limit.
            const int64_t available = position < size ? std::min<int64_t> (size - position, maxTextLength + 1) : 0;
            const int64_t textBytes = available > 0 ? textLength (data + position, available) : 0;
            if (textBytes >= available)
                return false;
            value.text = textOf (data + position, textBytes);
            position = roundUpTo4 (position + textBytes + 1);
        }
        else if (byteCount > 0)
        {
            if (position + byteCount > size)
                return false;
            value.number = readBigEndian (data + position, byteCount);
            position += value.type == AAX_ChunkValue::int16Type ? 4 : byteCount;
        }

        m_values.push_back (std::move (value));
    }
    return whole;
}

/*
 * Stores and reads settings through zu::platform's settings store in two hives. Reads try the
 * current user's hive, then the machine's, and each read copies the bytes into the caller's
 * MemoryBlock. A write must succeed in the user's hive and is then repeated in the machine's. The
 * typed helpers build on readRegistryRaw and writeRegistryValue: ints and floats are four
 * little-endian bytes, and text is UTF-8 ending in a zero byte. The product helpers only put the
 * company key and the product's key in front of the value, so every product's key sits under the
 * one company key.
 */
#include "core/system/ZuRegistry.h"
#include "core/product/ZuProductInfo.h"
#include "core/text/ZuUtf8.h"

#include <zu_platform/ZuSettingsStore.h>

#include <cstring>

namespace
{
using zu::platform::SettingsHive;
using zu::platform::SettingsStatus;

std::string toStd (const juce::String& s) { return s.toStdString(); }

bool readFromHive (SettingsHive hive, const juce::String& keyPath, const juce::String& valueName, juce::MemoryBlock& data)
{
    zu::platform::SettingsValue value;
    // zuRegistryMaxValueBytes is passed as the size cap, so a longer value returns a status other
    // than ok and counts as missing here. data is only replaced on success.
    if (zu::platform::readSettingsValue (hive, toStd (keyPath), toStd (valueName), value, (std::size_t) zuRegistryMaxValueBytes) != SettingsStatus::ok)
        return false;

    data.replaceAll (value.data.data(), value.data.size());
    return true;
}

/** The part of deleteRegistryValue that runs on one hive: 1 gone, or the open / delete error. */
int deleteFromHive (SettingsHive hive, const juce::String& keyPath, const juce::String& valueName, int cannotOpen, int cannotDelete)
{
    // Both "deleted" and "value was not there" map to 1, so deleting an absent value succeeds. A
    // missing key becomes the caller's open-error code, and every other status becomes the
    // caller's delete-error code.
    switch (zu::platform::deleteSettingsValue (hive, toStd (keyPath), toStd (valueName)))
    {
        case SettingsStatus::ok:
        case SettingsStatus::valueMissing:
            return 1;
        case SettingsStatus::keyMissing:
            return cannotOpen;
        case SettingsStatus::tooLarge:
        case SettingsStatus::failed:
        default:
            return cannotDelete;
    }
}
} // namespace

//==============================================================================
bool readRegistryRaw (const juce::String& keyPath, const juce::String& valueName, juce::MemoryBlock& data)
{
    // data is cleared first and again before returning false, so the caller always gets empty data
    // whenever the result is false.
    data.reset();
    if (readFromHive (SettingsHive::currentUser, keyPath, valueName, data))
        return true;

    if (readFromHive (SettingsHive::localMachine, keyPath, valueName, data))
        return true;

    data.reset();
    return false;
}

bool readRegistryInt (const juce::String& keyPath, const juce::String& valueName, int& result)
{
    juce::MemoryBlock data;
    if (! readRegistryRaw (keyPath, valueName, data))
        return false;

    // Little-endian; a value shorter than four bytes is zero-extended.
    juce::uint8 bytes[4] = {};
    // For a two-byte value 2A 01 the copy fills bytes {0x2A, 0x01, 0, 0}, giving 0x012A = 298. Any
    // bytes after the fourth are ignored.
    data.copyTo (bytes, 0, juce::jmin ((size_t) 4, data.getSize()));
    result = (int) juce::ByteOrder::littleEndianInt (bytes);
    return true;
}

juce::String readRegistryString (const juce::String& keyPath, const juce::String& valueName)
{
    juce::MemoryBlock data;
    if (! readRegistryRaw (keyPath, valueName, data) || data.isEmpty())
        return {};

    // The conversion stops at the first zero byte, which drops the terminator that
    // writeRegistryString stores. Malformed bytes become U+FFFD instead of failing the read.
    return zu::stringFromUntrustedUtf8 (static_cast<const char*> (data.getData()), data.getSize());
}

bool writeRegistryValue (const juce::String& keyPath, const juce::String& valueName, const void* data, int numBytes, int registryType)
{
    // A negative length is refused, and so is a null buffer with a positive length. A null buffer
    // with zero bytes passes through.
    if (numBytes < 0 || (data == nullptr && numBytes > 0))
        return false;

    // The int is converted directly, so ZuRegistryType's numbers are what the store receives.
    const auto type = static_cast<zu::platform::SettingsValueType> (registryType);
    if (! zu::platform::writeSettingsValue (SettingsHive::currentUser, toStd (keyPath), toStd (valueName), type, data, (size_t) numBytes))
        return false;

    // The machine's copy is a fallback for reads; a normal user cannot write it.
    zu::platform::writeSettingsValue (SettingsHive::localMachine, toStd (keyPath), toStd (valueName), type, data, (size_t) numBytes);
    // The result depends only on the user hive's write, because the machine write's result is
    // discarded.
    return true;
}

bool writeRegistryFloat (const juce::String& keyPath, const juce::String& valueName, float value)
{
    juce::uint32 bits = 0;
    // memcpy takes the float's bit pattern, and swapIfBigEndian makes the stored bytes
    // little-endian on any host. For example, 1.0f (0x3F800000) is stored as 00 00 80 3F.
    std::memcpy (&bits, &value, sizeof (bits));
    const juce::uint32 littleEndian = juce::ByteOrder::swapIfBigEndian (bits);
    juce::uint8 bytes[4];
    std::memcpy (bytes, &littleEndian, sizeof (bytes));
    return writeRegistryValue (keyPath, valueName, bytes, 4, ZuRegistryType::binary);
}

bool writeRegistryString (const juce::String& keyPath, const juce::String& valueName, const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    // The size includes one extra byte so the terminating zero is stored. Empty text writes a
    // single zero byte, which readRegistryString returns as empty.
    return writeRegistryValue (keyPath, valueName, utf8, (int) text.getNumBytesAsUTF8() + 1, ZuRegistryType::string);
}

int deleteRegistryValue (const juce::String& keyPath, const juce::String& valueName)
{
    if (keyPath.isEmpty())
        return 0;

    try
    {
        // The machine hive is tried only after the user hive reports the value gone. If the user
        // hive fails, -1 or -2 is returned and the machine value is left alone.
        const int user = deleteFromHive (SettingsHive::currentUser, keyPath, valueName, -1, -2);
        if (user != 1)
            return user;

        return deleteFromHive (SettingsHive::localMachine, keyPath, valueName, -3, -4);
    }
    catch (...)
    {
        return -5;
    }
}

//==============================================================================
const juce::String& getCompanyRegistryKey()
{
    // The string is built once on the first call (C++ makes this initialisation thread-safe), so
    // callers may keep the returned reference.
    static const juce::String key ("Tovian Audio");
    return key;
}

juce::String getProductRegistryKey (const ZuProductInfo& product)
{
    return getCompanyRegistryKey() + "\\" + product.key;
}

bool readProductValueRaw (const ZuProductInfo& product, const juce::String& valueName, juce::MemoryBlock& data)
{
    return readRegistryRaw (getProductRegistryKey (product), valueName, data);
}

std::optional<float> readProductFloat (const ZuProductInfo& product, const juce::String& valueName)
{
    juce::MemoryBlock data;
    // Only exactly four bytes count, which is what writeProductFloat writes; longer or shorter
    // values give nullopt. For example, bytes 00 00 80 3F decode to 1.0f.
    if (! readProductValueRaw (product, valueName, data) || data.getSize() != 4)
        return std::nullopt;

    const auto bits = juce::ByteOrder::littleEndianInt (data.getData());
    float value = 0.0f;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

juce::String readProductString (const ZuProductInfo& product, const juce::String& valueName)
{
    return readRegistryString (getProductRegistryKey (product), valueName);
}

bool writeProductFloat (const ZuProductInfo& product, const juce::String& valueName, float value)
{
    return writeRegistryFloat (getProductRegistryKey (product), valueName, value);
}

bool writeProductString (const ZuProductInfo& product, const juce::String& valueName, const juce::String& text)
{
    return writeRegistryString (getProductRegistryKey (product), valueName, text);
}

int deleteProductValue (const ZuProductInfo& product, const juce::String& valueName)
{
    try
    {
        return deleteRegistryValue (getProductRegistryKey (product), valueName);
    }
    catch (...)
    {
        // deleteRegistryValue catches its own exceptions, so -6 can only come from building the
        // key path.
        return -6;
    }
}

int readCompanySettingInt (const juce::String& valueName)
{
    int value = 0;
    // A stored 0 and a missing value both give 0; a caller that must tell them apart needs
    // readRegistryInt.
    return readRegistryInt (getCompanyRegistryKey(), valueName, value) ? value : 0;
}

juce::String readCompanySettingString (const juce::String& valueName)
{
    return readRegistryString (getCompanyRegistryKey(), valueName);
}

bool readShowDebugFeatures()
{
    int value = 0;
    // Any nonzero int enables the features, including a negative one. Only the first bytes are
    // read, so the string "1" (bytes 31 00) reads as 49 and also enables them.
    return readRegistryInt (getCompanyRegistryKey(), "ShowDebugFeatures", value) && value != 0;
}

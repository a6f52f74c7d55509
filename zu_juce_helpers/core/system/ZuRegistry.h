#pragma once

#include <juce_core/juce_core.h>

#include <optional>

struct ZuProductInfo;

/** The maker's persistent settings: a company key "Tovian Audio" shared by all
    products and one key per product under it ("Tovian Audio\\Vorn_1").

    Reads look in the current user's hive and fall back to the machine's; writes
    go to the user's hive and are repeated in the machine's, whose failure is
    ignored (a normal user cannot write it). Key and value names ignore case.
    Key paths use '\\' between keys.

    Every read copies its data out for the caller; nothing hands out shared
    memory.

    Threads: any thread except the audio thread may call these (they touch
    files).
*/

/** Registry value types, in the registry's numbering. */
namespace ZuRegistryType
{
constexpr int string = 1;
constexpr int binary = 3;
constexpr int int32 = 4;
} // namespace ZuRegistryType

/** Values longer than this cannot be read (the read fails as if the value were missing). */
constexpr int zuRegistryMaxValueBytes = 20480;

//==============================================================================
/** Copies the value's bytes into data; false (data empty) when the value is in neither hive. */
bool readRegistryRaw (const juce::String& keyPath, const juce::String& valueName, juce::MemoryBlock& data);

/** The first four bytes (little-endian) of the value; a shorter value is zero-extended.
    @returns false when the value is in neither hive. */
bool readRegistryInt (const juce::String& keyPath, const juce::String& valueName, int& result);

/** The value's bytes up to the first zero byte, as UTF-8; empty when missing. */
juce::String readRegistryString (const juce::String& keyPath, const juce::String& valueName);

/** Sets a value in the user's hive (creating the key) and repeats it in the machine's.
    @returns false when the user's hive cannot be written. */
bool writeRegistryValue (const juce::String& keyPath, const juce::String& valueName, const void* data, int numBytes, int registryType);

/** A 4-byte little-endian float of binary type. */
bool writeRegistryFloat (const juce::String& keyPath, const juce::String& valueName, float value);

/** UTF-8 text with a terminating zero byte, of string type. */
bool writeRegistryString (const juce::String& keyPath, const juce::String& valueName, const juce::String& text);

/** Removes a value from both hives.
    @returns 1 gone from both (deleted or never there), 0 empty key path,
             -1 user key cannot be opened, -2 user delete failed,
             -3 machine key cannot be opened, -4 machine delete failed,
             -5 an exception inside the deletion. */
int deleteRegistryValue (const juce::String& keyPath, const juce::String& valueName);

//==============================================================================
/** "Tovian Audio". */
const juce::String& getCompanyRegistryKey();

/** "Tovian Audio\\" + the product key. */
juce::String getProductRegistryKey (const ZuProductInfo& product);

bool readProductValueRaw (const ZuProductInfo& product, const juce::String& valueName, juce::MemoryBlock& data);

/** A product value that holds exactly four bytes, as a little-endian float; nothing otherwise. */
std::optional<float> readProductFloat (const ZuProductInfo& product, const juce::String& valueName);
juce::String readProductString (const ZuProductInfo& product, const juce::String& valueName);
bool writeProductFloat (const ZuProductInfo& product, const juce::String& valueName, float value);
bool writeProductString (const ZuProductInfo& product, const juce::String& valueName, const juce::String& text);

/** deleteRegistryValue on the product key; -6 when it throws. */
int deleteProductValue (const ZuProductInfo& product, const juce::String& valueName);

/** The company value as an int, 0 when missing. */
int readCompanySettingInt (const juce::String& valueName);

/** The company value as text, empty when missing. */
juce::String readCompanySettingString (const juce::String& valueName);

/** True when the company value "ShowDebugFeatures" exists and is not 0. */
bool readShowDebugFeatures();

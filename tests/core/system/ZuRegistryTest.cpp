#include "ZuTestProduct.h"
#include <core/system/ZuRegistry.h>
#include <zu_platform/ZuSettingsStore.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <gtest/gtest.h>

namespace
{
std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block)
{
    auto* p = static_cast<const juce::uint8*> (block.getData());
    return { p, p + block.getSize() };
}

void writeMachineOnly (const juce::String& key, const juce::String& name, std::vector<std::uint8_t> data, zu::platform::SettingsValueType type = zu::platform::SettingsValueType::binary)
{
    ASSERT_TRUE (zu::platform::writeSettingsValue (zu::platform::SettingsHive::localMachine, key.toStdString(), name.toStdString(), type, data.data(), data.size()));
}
} // namespace

TEST (ZuRegistryTest, ProductFloatIsFourLittleEndianBytes)
{
    ASSERT_TRUE (writeProductFloat (zu::test::testProduct(), "Gain", 0.7f));

    juce::MemoryBlock data;
    ASSERT_TRUE (readProductValueRaw (zu::test::testProduct(), "Gain", data));
    EXPECT_EQ (bytesOf (data), (std::vector<juce::uint8> { 0x33, 0x33, 0x33, 0x3F }));

    float back = 0.0f;
    std::memcpy (&back, data.getData(), 4);
    EXPECT_EQ (back, 0.7f);
    EXPECT_EQ (getProductRegistryKey (zu::test::testProduct()), "Tovian Audio\\ZuTest_1");
}

TEST (ZuRegistryTest, ReadsFallBackToTheMachineHive)
{
    writeMachineOnly ("Tovian Audio", "MachineOnly", { 7, 0, 0, 0 });

    int value = 0;
    ASSERT_TRUE (readRegistryInt ("Tovian Audio", "MachineOnly", value));
    EXPECT_EQ (value, 7);
    EXPECT_EQ (readCompanySettingInt ("machineonly"), 7);

    // The user's value wins once there is one.
    const juce::uint8 user[] = { 9, 0, 0, 0 };
    ASSERT_TRUE (writeRegistryValue ("Tovian Audio", "MachineOnly", user, 4, ZuRegistryType::int32));
    EXPECT_EQ (readCompanySettingInt ("MachineOnly"), 9);
}

TEST (ZuRegistryTest, NamesIgnoreCase)
{
    ASSERT_TRUE (writeProductString (zu::test::testProduct(), "ZJDEFAULT_PRESET_FILE", "My Preset"));
    EXPECT_EQ (readRegistryString ("TOVIAN AUDIO\\zutest_1", "zjdefault_preset_file"), "My Preset");
}

TEST (ZuRegistryTest, StringsStopAtTheFirstZeroAndKeepUtf8)
{
    ASSERT_TRUE (writeProductString (zu::test::testProduct(), "Name", juce::String::fromUTF8 ("Caf\xc3\xa9")));
    EXPECT_EQ (readProductString (zu::test::testProduct(), "Name"), juce::String::fromUTF8 ("Caf\xc3\xa9"));

    juce::MemoryBlock raw;
    ASSERT_TRUE (readProductValueRaw (zu::test::testProduct(), "Name", raw));
    EXPECT_EQ (raw.getSize(), 6u) << "UTF-8 bytes and one terminating zero";

    const char embedded[] = { 'a', 'b', 0, 'c', 'd' };
    ASSERT_TRUE (writeRegistryValue (getProductRegistryKey (zu::test::testProduct()), "Embedded", embedded, 5, ZuRegistryType::string));
    EXPECT_EQ (readProductString (zu::test::testProduct(), "Embedded"), "ab");
    EXPECT_EQ (readProductString (zu::test::testProduct(), "Missing"), "");
    EXPECT_EQ (readCompanySettingString ("Missing"), "");
}

TEST (ZuRegistryTest, IntReadsOfShortValuesAreZeroExtended)
{
    const juce::uint8 two[] = { 0x34, 0x12 };
    ASSERT_TRUE (writeRegistryValue ("Tovian Audio", "Short", two, 2, ZuRegistryType::binary));

    // An earlier read of a longer value must not leak into this one.
    writeRegistryFloat ("Tovian Audio", "Long", -1.0f);
    int ignored = 0;
    readRegistryInt ("Tovian Audio", "Long", ignored);

    int value = -1;
    ASSERT_TRUE (readRegistryInt ("Tovian Audio", "Short", value));
    EXPECT_EQ (value, 0x1234);

    EXPECT_FALSE (readRegistryInt ("Tovian Audio", "NotThere", value));
    EXPECT_EQ (readCompanySettingInt ("NotThere"), 0);
}

TEST (ZuRegistryTest, ShowDebugFeaturesNeedsANonZeroValue)
{
    EXPECT_FALSE (readShowDebugFeatures());

    const juce::uint8 zero[] = { 0, 0, 0, 0 }, one[] = { 1, 0, 0, 0 };
    ASSERT_TRUE (writeRegistryValue ("Tovian Audio", "ShowDebugFeatures", zero, 4, ZuRegistryType::int32));
    EXPECT_FALSE (readShowDebugFeatures());
    ASSERT_TRUE (writeRegistryValue ("Tovian Audio", "ShowDebugFeatures", one, 4, ZuRegistryType::int32));
    EXPECT_TRUE (readShowDebugFeatures());
    EXPECT_EQ (deleteRegistryValue ("Tovian Audio", "ShowDebugFeatures"), 1);
}

TEST (ZuRegistryTest, ValuesLongerThanTheReadLimitAreNotRead)
{
    std::vector<char> big ((size_t) zuRegistryMaxValueBytes + 1, 'x');
    ASSERT_TRUE (writeRegistryValue ("Tovian Audio\\Big", "Big", big.data(), (int) big.size(), ZuRegistryType::binary));
    juce::MemoryBlock data;
    EXPECT_FALSE (readRegistryRaw ("Tovian Audio\\Big", "Big", data));
    EXPECT_EQ (data.getSize(), 0u);

    big.pop_back();
    ASSERT_TRUE (writeRegistryValue ("Tovian Audio\\Big", "Fits", big.data(), (int) big.size(), ZuRegistryType::binary));
    EXPECT_TRUE (readRegistryRaw ("Tovian Audio\\Big", "Fits", data));
    EXPECT_EQ ((int) data.getSize(), zuRegistryMaxValueBytes);
}

TEST (ZuRegistryTest, DeleteCodes)
{
    // Written to both hives (the test's machine hive is writable).
    ASSERT_TRUE (writeProductFloat (zu::test::testProduct(), "ToDelete", 1.0f));
    EXPECT_EQ (deleteProductValue (zu::test::testProduct(), "ToDelete"), 1);
    juce::MemoryBlock data;
    EXPECT_FALSE (readProductValueRaw (zu::test::testProduct(), "ToDelete", data)) << "gone from both hives";
    EXPECT_EQ (deleteProductValue (zu::test::testProduct(), "ToDelete"), 1) << "a value that is not there counts as deleted";

    EXPECT_EQ (deleteRegistryValue ("", "x"), 0);
    EXPECT_EQ (deleteRegistryValue ("Tovian Audio\\NoSuchKey", "x"), -1);

    // In the user's hive only: the machine key cannot be opened.
    ASSERT_TRUE (zu::platform::writeSettingsValue (zu::platform::SettingsHive::currentUser, "Tovian Audio\\UserOnly", "x", zu::platform::SettingsValueType::binary, "1", 1));
    EXPECT_EQ (deleteRegistryValue ("Tovian Audio\\UserOnly", "x"), -3);
    EXPECT_FALSE (readRegistryRaw ("Tovian Audio\\UserOnly", "x", data)) << "the user's value is gone all the same";
}

TEST (ZuRegistryTest, AFailedWriteIsReportedAndLeavesTheMachineHiveAlone)
{
    // A file where the key's folder belongs makes the user hive unwritable.
    const auto hive = std::filesystem::path (zu::platform::settingsHiveFolder (zu::platform::SettingsHive::currentUser));
    std::filesystem::create_directories (hive / "tovian audio");
    std::ofstream (hive / "tovian audio" / "unwritable").put ('x');

    EXPECT_FALSE (writeRegistryFloat ("Tovian Audio\\Unwritable", "v", 1.0f));
    EXPECT_FALSE (writeRegistryString ("Tovian Audio\\Unwritable", "s", "text"));

    zu::platform::SettingsValue v;
    EXPECT_EQ (zu::platform::readSettingsValue (zu::platform::SettingsHive::localMachine, "Tovian Audio\\Unwritable", "v", v), zu::platform::SettingsStatus::keyMissing);
}

TEST (ZuRegistryTest, DeleteFailuresOtherThanAMissingKey)
{
    namespace fs = std::filesystem;
    using zu::platform::SettingsHive;

    // A folder where a key keeps its lock file: the key opens, the deletion fails.
    const auto blockDeletion = [] (SettingsHive hive, const char* key) {
        const auto lock = fs::path (zu::platform::settingsHiveFolder (hive)) / key / "values.lock";
        fs::remove (lock);
        fs::create_directories (lock);
    };

    ASSERT_TRUE (writeRegistryFloat ("Tovian Audio\\UserLocked", "v", 1.0f));
    blockDeletion (SettingsHive::currentUser, "tovian audio/userlocked");
    EXPECT_EQ (deleteRegistryValue ("Tovian Audio\\UserLocked", "v"), -2);

    ASSERT_TRUE (writeRegistryFloat ("Tovian Audio\\MachineLocked", "v", 1.0f));
    blockDeletion (SettingsHive::localMachine, "tovian audio/machinelocked");
    EXPECT_EQ (deleteRegistryValue ("Tovian Audio\\MachineLocked", "v"), -4);

    zu::platform::SettingsValue v;
    EXPECT_EQ (zu::platform::readSettingsValue (SettingsHive::currentUser, "Tovian Audio\\MachineLocked", "v", v), zu::platform::SettingsStatus::valueMissing)
        << "gone from the user's hive before the machine's failed";
}

TEST (ZuRegistryTest, RoundTripsOfEveryKind)
{
    const juce::uint8 minusTwo[] = { 0xfe, 0xff, 0xff, 0xff };
    ASSERT_TRUE (writeRegistryValue ("Tovian Audio", "Signed", minusTwo, 4, ZuRegistryType::int32));
    EXPECT_EQ (readCompanySettingInt ("Signed"), -2);

    ASSERT_TRUE (writeRegistryString ("Tovian Audio", "ISVENUEVERSION", "1"));
    EXPECT_EQ (readCompanySettingString ("ISVENUEVERSION"), "1");

    ASSERT_TRUE (writeProductString (zu::test::testProduct(), "Empty", ""));
    juce::MemoryBlock raw;
    ASSERT_TRUE (readProductValueRaw (zu::test::testProduct(), "Empty", raw));
    EXPECT_EQ (raw.getSize(), 1u) << "just the terminating zero";
    EXPECT_EQ (readProductString (zu::test::testProduct(), "Empty"), "");

    // Overwriting a value replaces its bytes and size entirely.
    ASSERT_TRUE (writeProductString (zu::test::testProduct(), "Changing", "a longer text"));
    ASSERT_TRUE (writeProductFloat (zu::test::testProduct(), "Changing", 0.25f));
    ASSERT_TRUE (readProductValueRaw (zu::test::testProduct(), "Changing", raw));
    EXPECT_EQ (bytesOf (raw), (std::vector<juce::uint8> { 0x00, 0x00, 0x80, 0x3e }));

    for (auto* name : { "Signed", "ISVENUEVERSION" })
        EXPECT_EQ (deleteRegistryValue ("Tovian Audio", name), 1);
    for (auto* name : { "Empty", "Changing" })
        EXPECT_EQ (deleteProductValue (zu::test::testProduct(), name), 1);
}

TEST (ZuRegistryTest, ConcurrentReadsEachGetTheirOwnValue)
{
    // Reads on several threads at once must never see each other's data.
    const juce::String shortText ("short"), longText (juce::String::repeatedString ("long value ", 100));
    ASSERT_TRUE (writeProductString (zu::test::testProduct(), "ShortText", shortText));
    ASSERT_TRUE (writeProductString (zu::test::testProduct(), "LongText", longText));

    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&, t] {
            for (int i = 0; i < 100; ++i)
            {
                const bool readShort = ((i + t) % 2) == 0;
                const auto text = readProductString (zu::test::testProduct(), readShort ? "ShortText" : "LongText");
                if (text != (readShort ? shortText : longText))
                    ++wrong;
            }
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (wrong.load(), 0);
    EXPECT_EQ (deleteProductValue (zu::test::testProduct(), "ShortText"), 1);
    EXPECT_EQ (deleteProductValue (zu::test::testProduct(), "LongText"), 1);
}

#include "ZuTestEnvironment.h"

#include <zu_platform/ZuSettingsStore.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace zu::platform;

namespace
{
std::vector<std::uint8_t> bytes (std::initializer_list<std::uint8_t> b) { return b; }

SettingsStatus read (SettingsHive hive, const std::string& key, const std::string& name, SettingsValue& v)
{
    return readSettingsValue (hive, key, name, v);
}
} // namespace

TEST (ZuSettingsStoreTest, HivesLiveUnderTheTemporaryXdgFolders)
{
    EXPECT_EQ (settingsHiveFolder (SettingsHive::currentUser), std::string (std::getenv ("XDG_CONFIG_HOME")) + "/Tovian Audio/Registry");
    EXPECT_EQ (settingsHiveFolder (SettingsHive::localMachine), std::string (std::getenv ("XDG_CONFIG_DIRS")) + "/Tovian Audio/Registry");
}

TEST (ZuSettingsStoreTest, ValuesKeepTheirTypeAndExactBytes)
{
    struct Case
    {
        const char* name;
        SettingsValueType type;
        std::vector<std::uint8_t> data;
    };
    const Case cases[] = {
        { "Float", SettingsValueType::binary, bytes ({ 0x33, 0x33, 0x33, 0x3F }) },
        { "Text with spaces", SettingsValueType::string, bytes ({ 'h', 'i', 0 }) },
        { "Dword", SettingsValueType::int32, bytes ({ 1, 0, 0, 0 }) },
        { "Empty", SettingsValueType::binary, {} },
        { "odd%name\nwith\tcontrols", SettingsValueType::binary, bytes ({ 0, 0xFF, 0x0A }) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (writeSettingsValue (SettingsHive::currentUser, "Store Test\\Types", c.name, c.type, c.data.data(), c.data.size()));
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SettingsValue v;
        ASSERT_EQ (read (SettingsHive::currentUser, "Store Test\\Types", c.name, v), SettingsStatus::ok);
        EXPECT_EQ (v.type, c.type);
        EXPECT_EQ (v.data, c.data);
    }
}

TEST (ZuSettingsStoreTest, KeyAndValueNamesIgnoreCase)
{
    const std::uint8_t one[] = { 1 };
    const std::uint8_t two[] = { 2 };
    ASSERT_TRUE (writeSettingsValue (SettingsHive::currentUser, "Store Test\\Case", "ShowDebugFeatures", SettingsValueType::binary, one, 1));
    ASSERT_TRUE (writeSettingsValue (SettingsHive::currentUser, "store test/CASE", "SHOWDEBUGFEATURES", SettingsValueType::binary, two, 1));

    SettingsValue v;
    ASSERT_EQ (read (SettingsHive::currentUser, "STORE TEST\\case", "showdebugfeatures", v), SettingsStatus::ok);
    EXPECT_EQ (v.data, bytes ({ 2 })) << "the second write replaces the first value, not a second one";
}

TEST (ZuSettingsStoreTest, MissingKeyMissingValueAndTooLarge)
{
    SettingsValue v;
    EXPECT_EQ (read (SettingsHive::currentUser, "Store Test\\Nowhere", "x", v), SettingsStatus::keyMissing);

    const std::vector<std::uint8_t> big (100, 7);
    ASSERT_TRUE (writeSettingsValue (SettingsHive::currentUser, "Store Test\\Sizes", "Big", SettingsValueType::binary, big.data(), big.size()));
    EXPECT_EQ (read (SettingsHive::currentUser, "Store Test\\Sizes", "Other", v), SettingsStatus::valueMissing);
    EXPECT_EQ (readSettingsValue (SettingsHive::currentUser, "Store Test\\Sizes", "Big", v, 99), SettingsStatus::tooLarge);
    EXPECT_TRUE (v.data.empty());
    EXPECT_EQ (readSettingsValue (SettingsHive::currentUser, "Store Test\\Sizes", "Big", v, 100), SettingsStatus::ok);
}

TEST (ZuSettingsStoreTest, DeleteReportsWhatHappened)
{
    const std::uint8_t one[] = { 1 };
    ASSERT_TRUE (writeSettingsValue (SettingsHive::currentUser, "Store Test\\Delete", "A", SettingsValueType::binary, one, 1));
    ASSERT_TRUE (writeSettingsValue (SettingsHive::currentUser, "Store Test\\Delete", "B", SettingsValueType::binary, one, 1));

    EXPECT_EQ (deleteSettingsValue (SettingsHive::currentUser, "Store Test\\Delete", "a"), SettingsStatus::ok);
    EXPECT_EQ (deleteSettingsValue (SettingsHive::currentUser, "Store Test\\Delete", "A"), SettingsStatus::valueMissing);
    EXPECT_EQ (deleteSettingsValue (SettingsHive::currentUser, "Store Test\\Gone", "A"), SettingsStatus::keyMissing);

    SettingsValue v;
    EXPECT_EQ (read (SettingsHive::currentUser, "Store Test\\Delete", "B", v), SettingsStatus::ok) << "deleting one value keeps the others";
}

TEST (ZuSettingsStoreTest, KeyPathsCannotLeaveTheHive)
{
    const std::uint8_t one[] = { 1 };
    for (const char* key : { "..", "a\\..\\..\\b", ".", "", "\\\\" })
    {
        SCOPED_TRACE (key);
        EXPECT_FALSE (writeSettingsValue (SettingsHive::currentUser, key, "x", SettingsValueType::binary, one, 1));
        SettingsValue v;
        EXPECT_EQ (read (SettingsHive::currentUser, key, "x", v), SettingsStatus::keyMissing);
    }
}

TEST (ZuSettingsStoreTest, AWriteThatCannotReachTheDiskFails)
{
    // A plain file where the key's folder should be: even root cannot write through it.
    const auto hive = settingsHiveFolder (SettingsHive::currentUser);
    std::filesystem::create_directories (hive);
    std::ofstream (hive + "/blocked").put ('x');

    const std::uint8_t one[] = { 1 };
    EXPECT_FALSE (writeSettingsValue (SettingsHive::currentUser, "Blocked\\Key", "x", SettingsValueType::binary, one, 1));
}

TEST (ZuSettingsStoreTest, ConcurrentWritersLoseNothing)
{
    // Each thread stands for another plug-in library writing the same key.
    constexpr int threads = 4, valuesPerThread = 25;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t)
        writers.emplace_back ([t] {
            for (int i = 0; i < valuesPerThread; ++i)
            {
                const std::uint8_t data[] = { (std::uint8_t) t, (std::uint8_t) i };
                writeSettingsValue (SettingsHive::currentUser, "Store Test\\Concurrent", "v" + std::to_string (t) + "_" + std::to_string (i), SettingsValueType::binary, data, 2);
            }
        });

    for (auto& w : writers)
        w.join();

    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < valuesPerThread; ++i)
        {
            SettingsValue v;
            ASSERT_EQ (read (SettingsHive::currentUser, "Store Test\\Concurrent", "v" + std::to_string (t) + "_" + std::to_string (i), v), SettingsStatus::ok);
            EXPECT_EQ (v.data, bytes ({ (std::uint8_t) t, (std::uint8_t) i }));
        }

    // No temporary file is left behind.
    for (auto& entry : std::filesystem::directory_iterator (settingsHiveFolder (SettingsHive::currentUser) + "/store test/concurrent"))
        EXPECT_EQ (entry.path().filename().string().find (".tmp."), std::string::npos) << entry.path();
}

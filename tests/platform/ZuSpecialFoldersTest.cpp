#include "ZuScopedEnv.h"
#include "ZuTestEnvironment.h"

#include <zu_platform/ZuDynamicLibrary.h>
#include <zu_platform/ZuSpecialFolders.h>
#include <zu_platform/ZuSystem.h>

#include <cstdlib>
#include <gtest/gtest.h>

using namespace zu::platform;

using zu::test::ScopedEnv;

TEST (ZuSpecialFoldersTest, FoldersFollowTheEnvironment)
{
    const std::string root = zu::test::temporaryRoot();
    EXPECT_EQ (homeFolder(), root + "/home");
    EXPECT_EQ (applicationDataFolder(), root + "/home/.config");
    EXPECT_EQ (documentsFolder(), root + "/home/Documents");
    EXPECT_EQ (commonProgramFilesFolder(), root + "/common-files");

    {
        ScopedEnv a ("XDG_CONFIG_HOME", nullptr), b ("XDG_DOCUMENTS_DIR", "relative/ignored"), c ("ZU_COMMON_FILES_DIR", nullptr);
        EXPECT_EQ (userConfigFolder(), root + "/home/.config");
        EXPECT_EQ (documentsFolder(), root + "/home/Documents");
        EXPECT_EQ (commonProgramFilesFolder(), "/usr/local/lib");
    }
    {
        ScopedEnv a ("XDG_CONFIG_DIRS", "/first/dir/:/second"), b ("XDG_CONFIG_HOME", "/cfg/");
        EXPECT_EQ (machineConfigFolder(), "/first/dir");
        EXPECT_EQ (userConfigFolder(), "/cfg");
    }
}

TEST (ZuSpecialFoldersTest, DynamicLibraryFindsSymbolsAndReportsFailures)
{
    DynamicLibrary lib;
    EXPECT_FALSE (lib.open ("/nonexistent/library.so"));
    EXPECT_FALSE (lib.getLastError().empty());
    EXPECT_EQ (lib.findSymbol ("anything"), nullptr);

    ASSERT_TRUE (lib.open ("libm.so.6"));
    EXPECT_NE (lib.findSymbol ("cos"), nullptr);
    EXPECT_EQ (lib.findSymbol ("no_such_symbol_here"), nullptr);
    EXPECT_FALSE (lib.getLastError().empty());
    lib.close();
    EXPECT_FALSE (lib.isOpen());
}

TEST (ZuSpecialFoldersTest, DebugOutputCanBeCaptured)
{
    std::string seen;
    auto previous = setDebugOutputCapture ([&] (const std::string& m) { seen += m; });
    writeDebugOutput ("hello");
    setDebugOutputCapture (std::move (previous));
    EXPECT_EQ (seen, "hello");
    EXPECT_FALSE (machineName().empty());
}

// A connection of the driver probe's own that another thread's stray close
// breaks: the process goes on, and the descriptor number, which may by then
// be someone else's, is not closed again.

#include "ZuOglHarness.h"
#include "gui/opengl/ZuOglXConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

TEST (ZuOglXConnectionTest, ALostConnectionEndsNothingAndClosesNoDescriptorOfAnotherOwner)
{
    if (! zu::test::ZuOglHarness::hasDisplay())
        GTEST_SKIP() << "needs an X display";

    int reopened = -1;
    {
        ZuOglXConnection connection (std::getenv ("DISPLAY"));
        ASSERT_TRUE (connection.isOpen());
        ASSERT_TRUE (connection.sync());
        EXPECT_FALSE (connection.isLost());

        // Another thread's second close of "its" descriptor, and a file
        // opened meanwhile under the same number: dup2 does both at once.
        const int socket = connection.getFileDescriptor();
        ASSERT_GE (socket, 0);
        const int file = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
        ASSERT_GE (file, 0);
        reopened = ::dup2 (file, socket);
        ::close (file);
        ASSERT_EQ (reopened, socket);

        EXPECT_FALSE (connection.sync()) << "the round trip fails, and the process lives on";
        EXPECT_TRUE (connection.isLost());
    }

    EXPECT_NE (::fcntl (reopened, F_GETFD), -1) << "the file that took the number is still open";
    ::close (reopened);
}

TEST (ZuOglXConnectionTest, AnUnknownDisplayOpensNothing)
{
    ZuOglXConnection connection (":65000");
    EXPECT_FALSE (connection.isOpen());
    EXPECT_FALSE (connection.sync());
    EXPECT_EQ (connection.getFileDescriptor(), -1);
}

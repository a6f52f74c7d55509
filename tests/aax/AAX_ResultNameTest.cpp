/*
 * Tests AAX_ResultName against its table. Each known code maps to its constant's name, and codes
 * from -20600 down to -21000 inclusive read "plug-in defined error". Anything else reads "<unknown
 * error code>", including gaps, positive codes and AAX_ERROR_NO_INTERFACE.
 */
#include "AAX_ResultName.h"

#include <gtest/gtest.h>

#include <string>

TEST (AAX_ResultNameTest, NamesEveryCodeOfTheTable)
{
    struct Case
    {
        AAX_Result code;
        const char* name;
    };
    // Both bounds of the plug-in range are checked: -20600 and -21000 fall inside, while -20599
    // and -21001 don't. -20029 is a gap, and -20051 lies past the last named code.
    for (const auto& c : { Case { 0, "AAX_SUCCESS" },
                           Case { -20001, "AAX_ERROR_INVALID_PARAMETER_ID" },
                           Case { -20004, "AAX_ERROR_NULL_OBJECT" },
                           Case { -20009, "AAX_ERROR_UNIMPLEMENTED" },
                           Case { -20017, "AAX_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS" },
                           Case { -20022, "AAX_RESULT_PACKET_STREAM_NOT_EMPTY" },
                           Case { -20028, "AAX_RESULT_NEW_PACKET_POSTED" },
                           Case { -20029, "<unknown error code>" },
                           Case { -20030, "AAX_ERROR_PLUGIN_NULL_PARAMETER" },
                           Case { -20046, "AAX_ERROR_ARGUMENT_BUFFER_OVERFLOW" },
                           Case { -20051, "<unknown error code>" },
                           Case { -21000, "plug-in defined error" },
                           Case { -20800, "plug-in defined error" },
                           Case { -20600, "plug-in defined error" },
                           Case { -20599, "<unknown error code>" },
                           Case { -21001, "<unknown error code>" },
                           Case { 7, "<unknown error code>" },
                           Case { AAX_ERROR_NO_INTERFACE, "<unknown error code>" } })
        EXPECT_STREQ (AAX_ResultName (c.code), c.name) << c.code;

    // Every code from -20001 to -20046 but -20029 has a name of its own.
    for (AAX_Result code = -20046; code <= -20001; ++code)
    {
        if (code == -20029)
            continue;
        // rfind with position 0 can match only at the start, so this checks that each name begins
        // with "AAX_".
        EXPECT_EQ (std::string (AAX_ResultName (code)).rfind ("AAX_", 0), 0u) << code;
    }
}

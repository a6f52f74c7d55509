/*
 * Tests the checked result. Assigning AAX_SUCCESS passes quietly, while assigning a refused code
 * traces one line and throws ResultError. ResultError carries the code and describes it by name
 * and number. Result() keeps the last accepted value, while LastError() records the refused one.
 */
#include "ZuAaxTest.h"

#include "AAX_CheckedResult.h"
#include "AAX_Exception.h"

using AAX_CheckedResultTest = ZuAaxTest;

TEST_F (AAX_CheckedResultTest, AcceptedResultsPassSilently)
{
    // Turns on trace capture, so traceLines() shows whether anything was logged.
    startTrace();
    AAX_CheckedResult result;
    EXPECT_NO_THROW (result = AAX_SUCCESS);
    EXPECT_EQ (result.Result(), AAX_SUCCESS);
    EXPECT_EQ (result.LastError(), AAX_SUCCESS);
    EXPECT_TRUE (traceLines().empty());
}

TEST_F (AAX_CheckedResultTest, ARefusedResultIsTracedThenThrown)
{
    startTrace();
    AAX_CheckedResult result;
    try
    {
        result = AAX_ERROR_NULL_OBJECT;
        FAIL() << "no exception";
    }
    catch (const AAX::Exception::ResultError& error)
    {
        EXPECT_EQ (error.Result(), AAX_ERROR_NULL_OBJECT);
        EXPECT_EQ (error.What(), "AAX_ERROR_NULL_OBJECT (-20004)");
    }
    // The throwing assignment doesn't take: Result() stays at AAX_SUCCESS, and the refused code is
    // kept in LastError().
    EXPECT_EQ (result.Result(), AAX_SUCCESS);
    EXPECT_EQ (result.LastError(), AAX_ERROR_NULL_OBJECT);
    EXPECT_EQ (traceLines(), std::vector<std::string> { "0x04000000 AAX_CheckedResult - throwing AAX_ERROR_NULL_OBJECT (-20004)" });

    // Constructing with a refused code throws as well, and the exception is caught as
    // Exception::Any.
    EXPECT_THROW (AAX_CheckedResult { AAX_ERROR_INVALID_CHUNK_INDEX }, AAX::Exception::Any);
}

TEST (AAX_ExceptionTest, DescribesTheResultByNameAndNumber)
{
    EXPECT_EQ (AAX::Exception::ResultError (-20006).What(), "AAX_ERROR_INVALID_CHUNK_INDEX (-20006)");
    // A code in the plug-in range gets the generic name AAX_ResultName gives it.
    EXPECT_EQ (AAX::Exception::ResultError (-20800).What(), "plug-in defined error (-20800)");
    EXPECT_EQ (AAX::Exception::Any ("broken").What(), "broken");
}

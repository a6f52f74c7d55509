#include "AAX_CBinaryDisplayDelegate.h"

#include <gtest/gtest.h>

#include <memory>

TEST (AAX_CBinaryDisplayDelegateTest, ShortenedPairsServeNarrowDisplays)
{
    AAX_CBinaryDisplayDelegate<bool> display ("bypassed", "active");
    display.AddShortenedStrings ("byp", "act", 3);
    display.AddShortenedStrings ("bypass", "actv", 6);
    display.AddShortenedStrings ("b", "a", 1);

    struct Case
    {
        int32_t length;
        const char* whenFalse;
        const char* whenTrue;
    };
    for (const auto& c : { Case { 8, "bypassed", "active" }, Case { 20, "bypassed", "active" }, Case { 7, "bypass", "actv" }, Case { 6, "bypass", "actv" }, Case { 5, "byp", "act" }, Case { 2, "b", "a" }, Case { 0, "b", "a" }, Case { -4, "b", "a" } })
    {
        AAX_CString text;
        EXPECT_TRUE (display.ValueToStringOfLength (false, c.length, &text));
        EXPECT_STREQ (text.Get(), c.whenFalse) << c.length;
        EXPECT_TRUE (display.ValueToStringOfLength (true, c.length, &text));
        EXPECT_STREQ (text.Get(), c.whenTrue) << c.length;
    }

    // A copy keeps the pairs.
    std::unique_ptr<AAX_IDisplayDelegate<bool>> copy (display.Clone());
    AAX_CString text;
    copy->ValueToStringOfLength (true, 4, &text);
    EXPECT_STREQ (text.Get(), "act");
}

TEST (AAX_CBinaryDisplayDelegateTest, WhenNoPairFitsTheShortestServes)
{
    AAX_CBinaryDisplayDelegate<bool> display ("bypassed", "active");
    display.AddShortenedStrings ("bypass", "actv", 6);
    display.AddShortenedStrings ("byp", "act", 3);
    AAX_CString text;
    display.ValueToStringOfLength (false, 2, &text);
    EXPECT_STREQ (text.Get(), "byp");
}

TEST (AAX_CBinaryDisplayDelegateTest, ReadsOnlyTheTwoFullWords)
{
    const AAX_CBinaryDisplayDelegate<bool> display ("bypass", "on");
    bool value = true;
    EXPECT_TRUE (display.StringToValue ("on", &value));
    EXPECT_TRUE (value);
    EXPECT_TRUE (display.StringToValue ("bypass", &value));
    EXPECT_FALSE (value);
    value = true;
    EXPECT_FALSE (display.StringToValue ("On", &value));
    EXPECT_FALSE (value);
    EXPECT_FALSE (display.StringToValue ("on ", &value));

    // The same word for both: true wins.
    const AAX_CBinaryDisplayDelegate<bool> same ("x", "x");
    EXPECT_TRUE (same.StringToValue ("x", &value));
    EXPECT_TRUE (value);
}

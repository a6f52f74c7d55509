/*
 * Checks the product's fixed identity strings, its embedded images, and how a plug-in instance is
 * created. Images are fetched by name through getProductNamedResource or
 * VornBinaryData::getNamedResource and decoded with JUCE's image loaders. The tests also pin how
 * lookup works: unknown names give null and size 0, and only a hash of the name is compared, so
 * other names with the same hash find the same data. Creation through createPlugInInstance sets
 * the wrapper type, starts a 50 ms timer, and resets the wrapper type for later plain
 * constructions.
 */
#include "VornProcessor.h"

#include <VornBinaryData.h>
#include <core/product/ZuProductServices.h>

#include <gtest/gtest.h>

namespace
{
juce::Image decode (const char* name)
{
    int size = 0;
    auto* data = VornBinaryData::getNamedResource (name, size);
    // An unknown name gives a null Image, so the size checks fail cleanly instead of crashing.
    return data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
}
} // namespace

TEST (VornProductServicesTest, Identity)
{
    EXPECT_EQ (getProductName(), "VornProcessor");
    EXPECT_EQ (getProductVersion(), "1.0.3.0");
    EXPECT_EQ (getProductKey(), "Vorn_1");
    // The same address on two calls shows that a single stored string is returned each time.
    EXPECT_EQ (&getProductKey(), &getProductKey()) << "built once per process";
    EXPECT_EQ (getProductManualName(), "VornProcessor");
    EXPECT_EQ (getProductMenuName(), "VornProcessor");
    EXPECT_EQ (getProductUpdateCode(), "Vorn");
    EXPECT_EQ (getProductFeedbackId(), "Vorn_1");
}

TEST (VornProductServicesTest, ResourcesAreFoundByNameWithTheirSizes)
{
    // PNG colour types: 2 RGB, 6 RGBA.
    constexpr int rgb = 2, rgba = 6;
    struct Case
    {
        const char* name;
        int width, height, colourType;
    };
    const Case cases[] = {
        { "FONT_FontText10_png", 512, 180, rgba },
        { "FONT_FontText11_png", 480, 728, rgba },
        { "FONT_FontText12_png", 480, 844, rgba },
        { "FONT_FontText14_png", 480, 1092, rgba },
        { "FONT_FontText18_png", 480, 892, rgba },
        { "logo_48x48_png", 48, 48, rgba },
        { "back_png", 450, 117, rgb },
        { "Button_audio_through_png", 13, 26, rgba },
        { "button_AB_png", 44, 44, rgb },
        { "button_A_to_B_png", 44, 44, rgb },
        { "button_B_to_A_png", 44, 44, rgb },
        { "button_Undo_png", 44, 44, rgba },
        { "button_Redo_png", 44, 44, rgba },
        { "button_Bypass_png", 50, 44, rgb },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int size = 0;
        auto* data = getProductNamedResource (c.name, size);
        ASSERT_NE (data, nullptr);
        // At least 26 bytes are needed, since byte 25 is read below.
        ASSERT_GT (size, 26);
        EXPECT_EQ (std::memcmp (data, "\x89PNG\r\n\x1a\n", 8), 0);
        // Byte 25 is the IHDR colour type: 8 signature bytes, then 4 for the chunk length, 4 for
        // "IHDR", 4 for width, 4 for height, and 1 for bit depth.
        EXPECT_EQ ((int) data[25], c.colourType) << "IHDR colour type";

        auto image = decode (c.name);
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
    }
}

TEST (VornProductServicesTest, TheAudioThruStripHasAFilledAndAHollowFrame)
{
    const auto strip = decode ("Button_audio_through_png");
    ASSERT_EQ (strip.getHeight(), 26);

    // Frame 0 (rows 0-12): a filled square; frame 1 (rows 13-25): an outline, see-through inside.
    EXPECT_EQ (strip.getPixelAt (6, 6).getAlpha(), 255);
    EXPECT_EQ (strip.getPixelAt (6, 13 + 6).getAlpha(), 0);
    EXPECT_EQ (strip.getPixelAt (6, 13 + 1).getAlpha(), 255);
    EXPECT_EQ (strip.getPixelAt (1, 13 + 6).getAlpha(), 255);
}

TEST (VornProductServicesTest, UnknownNamesGiveNothing)
{
    for (const char* name : { "FONT_FontText20_png", "FONT_FontText28_png", "", "logo_48x48", "back" })
    {
        SCOPED_TRACE (name);
        // The size starts at 123 so the test can tell that a failed lookup resets it to 0.
        int size = 123;
        EXPECT_EQ (VornBinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    int size = 123;
    EXPECT_EQ (VornBinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (VornProductServicesTest, OnlyTheHashIsCompared)
{
    // Raising one byte by 1 and lowering the next by 31 keeps h * 31 + b.
    int size = 0, collidingSize = 0;
    auto* logo = VornBinaryData::getNamedResource ("logo_48x48_png", size);
    // 'l' (108) becomes 'm' (109) and 'o' (111) becomes 'P' (80): the first byte adds 31 to the
    // running hash, and the second byte takes away 31.
    auto* colliding = VornBinaryData::getNamedResource ("mPgo_48x48_png", collidingSize);
    ASSERT_NE (logo, nullptr);
    EXPECT_EQ (colliding, logo);
    EXPECT_EQ (collidingSize, size);

    // Bytes above 127 count as negative: 'l' + 5 followed by 'o' - 155 (0xD4 as a
    // signed byte) hashes like "lo" only when bytes are taken as signed.
    int signedSize = 0;
    EXPECT_EQ (VornBinaryData::getNamedResource ("q\xD4go_48x48_png", signedSize), logo);
    EXPECT_EQ (signedSize, size);
}

TEST (VornProductServicesTest, CreationStartsTheTimerAndRestoresTheWrapperType)
{
    // Argument 6 must yield an AAX wrapper type here, with the timer already running.
    std::unique_ptr<juce::AudioProcessor> p (createPlugInInstance (6));
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->wrapperType, juce::AudioProcessor::wrapperType_AAX);
    EXPECT_TRUE (dynamic_cast<juce::Timer*> (p.get())->isTimerRunning());
    EXPECT_EQ (dynamic_cast<juce::Timer*> (p.get())->getTimerInterval(), 50);

    // The thread-local wrapper type was put back: a plain construction is undefined.
    auto plain = std::make_unique<VornProcessor>();
    EXPECT_EQ (plain->wrapperType, juce::AudioProcessor::wrapperType_Undefined);
}

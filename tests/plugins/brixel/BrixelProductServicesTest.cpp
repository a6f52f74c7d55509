/*
 * Checks the plugin's product-services entry points: its fixed identity strings, its embedded
 * images found by name, and how a processor is created. The identity test compares each string and
 * also checks that getProductKey hands back the same object on every call. The resource test looks
 * up each name, decodes the bytes with JUCE's image loader and compares the decoded width and
 * height. The lookup test shows that a miss returns null and zeroes the size, and that a name
 * sharing a hash with a real entry gets that entry. The creation test compares the factory's
 * processor with one built directly.
 */
#include "BrixelProcessor.h"

#include <BrixelBinaryData.h>
#include <core/product/ZuProductServices.h>

#include <gtest/gtest.h>

TEST (BrixelProductServicesTest, Identity)
{
    EXPECT_EQ (getProductName(), "Brixel");
    EXPECT_EQ (getProductVersion(), "1.3.1.0");
    EXPECT_EQ (getProductKey(), "Brixel_1");
    // Equal addresses show the key is kept in one stored object rather than rebuilt on each call.
    EXPECT_EQ (&getProductKey(), &getProductKey()) << "built once per process";
    EXPECT_EQ (getProductManualName(), "Brixel");
    EXPECT_EQ (getProductMenuName(), "Brixel");
    EXPECT_EQ (getProductUpdateCode(), "Brixel");
    EXPECT_EQ (getProductFeedbackId(), "Brixel_1");
}

TEST (BrixelProductServicesTest, NamedResourcesDecodeToTheirSizes)
{
    struct Case
    {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        { "FONT_FontText10_png", 512, 180 },
        { "FONT_FontText11_png", 480, 728 },
        { "FONT_FontText12_png", 480, 844 },
        { "FONT_FontText14_png", 480, 1092 },
        { "FONT_FontText18_png", 480, 892 },
        { "FONT_FontText20_png", 1024, 264 },
        { "FONT_FontText22_png", 1024, 312 },
        { "FONT_FontText24_png", 1024, 368 },
        { "FONT_FontText28_png", 1024, 484 },
        { "FONT_FontText44_png", 1024, 1024 },
        { "FONT_BrixelBigLetters_png", 1024, 1024 },
        { "ButtonVSmall_png", 10, 10 },
        { "BrixelTitle_png", 117, 48 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int size = 0;
        // size is an out-parameter set to the resource's byte count, which the decoder below
        // needs.
        auto* data = getProductNamedResource (c.name, size);
        ASSERT_NE (data, nullptr);
        // A failed decode gives an invalid image with width and height 0, so it shows up as a size
        // mismatch.
        auto image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
    }
}

TEST (BrixelProductServicesTest, LookupFailuresAndCollisions)
{
    // The image loader appends "_png": the bare name is not an entry. Nor
    // are the images the editor never draws.
    for (const char* name : { "ButtonVSmall", "", "FONT_FontText16_png", "logo_48x48_png", "button_AB_png" })
    {
        SCOPED_TRACE (name);
        // Starting at 5 proves that a miss writes 0 rather than leaving the size untouched.
        int size = 5;
        EXPECT_EQ (BrixelBinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    int size = 5;
    EXPECT_EQ (BrixelBinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    // "Bu" -> "C" + ('u' - 31): same hash, same entry.
    int a = 0, b = 0;
    auto* small = BrixelBinaryData::getNamedResource ("ButtonVSmall_png", a);
    ASSERT_NE (small, nullptr);
    EXPECT_EQ (BrixelBinaryData::getNamedResource ("CVttonVSmall_png", b), small);
    EXPECT_EQ (a, b);
}

TEST (BrixelProductServicesTest, CreationStartsTheTimerAndRestoresTheWrapperType)
{
    std::unique_ptr<juce::AudioProcessor> p (createPlugInInstance (2));
    ASSERT_NE (p, nullptr);
    EXPECT_EQ (p->wrapperType, juce::AudioProcessor::wrapperType_VST3);
    // getTimerInterval is 0 while a JUCE timer is stopped, so 50 shows creation started it.
    EXPECT_EQ (dynamic_cast<juce::Timer*> (p.get())->getTimerInterval(), 50);

    // Processors are large: on the heap, as a host makes them.
    auto plain = std::make_unique<BrixelProcessor>();
    EXPECT_EQ (plain->wrapperType, juce::AudioProcessor::wrapperType_Undefined);
}

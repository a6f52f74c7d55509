// The framework core on its own: this program links zu_core and no product;
// its products are made here. Each test runs in a process of its own (ctest),
// so the process's product starts empty in each.

#include "ZuTestProcessor.h"

#include <core/product/ZuProductInfo.h>
#include <core/system/ZuRegistry.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
const char* aloneResource (const char* name, int& size)
{
    static const char data[] = { 'z', 'u' };
    if (std::strcmp (name, "Alone_png") == 0)
    {
        size = (int) sizeof (data);
        return data;
    }
    size = 42; // a lookup may leave anything behind on a miss
    return nullptr;
}

const ZuProductInfo& aloneProduct();

/** What the alone product builds for a wrapper. */
struct AloneProcessor : ZuTestProcessor
{
    AloneProcessor() : ZuTestProcessor (aloneProduct()) {}
};

const ZuProductInfo& aloneProduct()
{
    static const ZuProductInfo product { "ZuAlone", "2.0.0.1", "ZuAlone_1", "ZuAlone", "ZuAlone", "ZuAlone", "ZuAlone_1", &aloneResource, &createPlugInInstanceOfType<AloneProcessor>, ZuTestProcessor::commandIds };
    return product;
}

const ZuProductInfo& otherProduct()
{
    static const ZuProductInfo product { "ZuOther", "3.0.0.0", "ZuOther_1", "ZuOther", "ZuOther", "ZuOther", "ZuOther_1" };
    return product;
}

// A persistent parameter of ZuTestProcessor's that nothing else acts on.
constexpr int persistentId = 9009;
} // namespace

TEST (ZuProductInfo, ResourcesComeFromTheProductsLookup)
{
    int size = -1;
    const auto* data = aloneProduct().getNamedResource ("Alone_png", size);
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (size, 2);
    EXPECT_EQ (data[0], 'z');

    EXPECT_EQ (aloneProduct().getNamedResource ("Missing_png", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (aloneProduct().getNamedResource (nullptr, size), nullptr);

    size = -1;
    EXPECT_EQ (otherProduct().getNamedResource ("Alone_png", size), nullptr) << "no lookup, no resources";
    EXPECT_EQ (size, 0);
}

TEST (ZuProductInfo, CreationBuildsTheProductsProcessorWithItsTimerRunning)
{
    std::unique_ptr<juce::AudioProcessor> processor (aloneProduct().createPlugInInstance (zu::wrapperTypeVST3));
    auto* made = dynamic_cast<AloneProcessor*> (processor.get());
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->wrapperType, juce::AudioProcessor::wrapperType_VST3);
    EXPECT_TRUE (made->isTimerRunning());
    made->stopTimer();

    EXPECT_EQ (otherProduct().createPlugInInstance (zu::wrapperTypeVST3), nullptr) << "a product that builds none";
}

TEST (ZuProductInfo, TheFirstProcessorMakesItsProductTheProcesss)
{
    EXPECT_TRUE (zu::getProcessProduct().key.isEmpty()) << "no product before any processor";

    auto alone = std::make_unique<ZuTestProcessor> (aloneProduct());
    EXPECT_EQ (&alone->getProductInfo(), &aloneProduct());
    EXPECT_EQ (&zu::getProcessProduct(), &aloneProduct());

    auto other = std::make_unique<ZuTestProcessor> (otherProduct());
    EXPECT_EQ (&other->getProductInfo(), &otherProduct());
    EXPECT_EQ (&zu::getProcessProduct(), &aloneProduct()) << "the first one stays";
}

TEST (ZuProductInfo, AProgramsOwnChoiceComesFirst)
{
    zu::setProcessProduct (otherProduct());
    auto alone = std::make_unique<ZuTestProcessor> (aloneProduct());
    EXPECT_EQ (&zu::getProcessProduct(), &otherProduct());
}

TEST (ZuProductInfo, EachProcessorKeepsItsSettingsUnderItsOwnProductKey)
{
    auto alone = std::make_unique<ZuTestProcessor> (aloneProduct());
    auto other = std::make_unique<ZuTestProcessor> (otherProduct());
    EXPECT_EQ (getProductRegistryKey (alone->getProductInfo()), "Tovian Audio\\ZuAlone_1");

    alone->setParam (persistentId, 0.25f);
    other->setParam (persistentId, 0.75f);

    const auto name = alone->getParamIdString (persistentId);
    EXPECT_EQ (readProductFloat (aloneProduct(), name), std::optional<float> (0.25f));
    EXPECT_EQ (readProductFloat (otherProduct(), name), std::optional<float> (0.75f));
}

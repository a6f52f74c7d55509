/*
 * Keeps one process-wide product pointer. It starts at an empty product and is changed atomically.
 * setProcessProduct always replaces the pointer, while adoptProcessProduct only replaces it while
 * it still points at the empty product, so the first adopter or an earlier explicit choice wins.
 * The member functions return empty results when the product lacks a service.
 */
#include "core/product/ZuProductInfo.h"

#include <atomic>

namespace
{
const ZuProductInfo noProduct {};

// Constant-initialised, so that a program may set it from a static initialiser.
std::atomic<const ZuProductInfo*> processProduct { &noProduct };
} // namespace

const char* ZuProductInfo::getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes) const
{
    // The size is cleared first, so every early return leaves it at 0.
    dataSizeInBytes = 0;
    if (namedResource == nullptr || resourceNameUTF8 == nullptr)
        return nullptr;

    const auto* data = namedResource (resourceNameUTF8, dataSizeInBytes);
    if (data == nullptr)
        dataSizeInBytes = 0;
    return data;
}

juce::AudioProcessor* ZuProductInfo::createPlugInInstance (int wrapperType) const
{
    return createInstance != nullptr ? createInstance (wrapperType) : nullptr;
}

namespace zu
{
const ZuProductInfo& getProcessProduct() noexcept
{
    return *processProduct.load (std::memory_order_acquire);
}

void setProcessProduct (const ZuProductInfo& product) noexcept
{
    processProduct.store (&product, std::memory_order_release);
}

void adoptProcessProduct (const ZuProductInfo& product) noexcept
{
    const ZuProductInfo* expected = &noProduct;
    // If the pointer no longer points at noProduct, the exchange fails and the current product
    // stays, even when several processors adopt at the same time.
    processProduct.compare_exchange_strong (expected, &product, std::memory_order_acq_rel);
}
} // namespace zu

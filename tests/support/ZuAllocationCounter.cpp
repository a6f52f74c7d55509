/*
 * Counts heap allocations and deallocations, both per thread and across the process, so that tests
 * can assert that a stretch of code allocates nothing. Every counted call passes through
 * countAllocation or countDeallocation, which bump a thread-local counter and a relaxed atomic
 * total. A ZuAllocationCounter takes a snapshot of the chosen total at construction, and its
 * getters return the growth since then, so several counters can run at once. In plain builds the
 * malloc family forwards to glibc's internal entry points, and every form of operator new and
 * delete is built on those replacements.
 */
#include "ZuAllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Counting lives in this file only and is linked into test binaries only.
// Plain builds replace the allocation functions themselves and forward to
// glibc's allocator; sanitizer builds keep the sanitizer's allocator (it
// checks new/delete pairing) and count through its allocation hooks.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZU_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// This branch covers compilers that report sanitizers only through __has_feature, and it is also
// the only place where the memory sanitizer is detected.
#define ZU_COUNT_THROUGH_SANITIZER 1
#endif
#endif

namespace
{

// Initial-exec TLS: reaching it never calls into the allocator being counted.
thread_local std::int64_t threadAllocations __attribute__ ((tls_model ("initial-exec"))) = 0;
thread_local std::int64_t threadDeallocations __attribute__ ((tls_model ("initial-exec"))) = 0;
// Relaxed ordering is enough because the totals are only read as counts and are never used to
// publish other data between threads.
std::atomic<std::int64_t> processAllocations { 0 };
std::atomic<std::int64_t> processDeallocations { 0 };

void countAllocation() noexcept
{
    ++threadAllocations;
    processAllocations.fetch_add (1, std::memory_order_relaxed);
}

void countDeallocation() noexcept
{
    ++threadDeallocations;
    processDeallocations.fetch_add (1, std::memory_order_relaxed);
}

} // namespace

namespace zu::test
{

// Chooses the per-thread or the process total once at construction. The getters read the same
// total and subtract this starting point.
ZuAllocationCounter::ZuAllocationCounter (Threads threadsToCount) noexcept
    : m_threads (threadsToCount),
      m_allocationsAtStart (threadsToCount == Threads::currentThread ? threadAllocations : processAllocations.load()),
      m_deallocationsAtStart (threadsToCount == Threads::currentThread ? threadDeallocations : processDeallocations.load())
{
}

std::int64_t ZuAllocationCounter::getAllocations() const noexcept
{
    // With currentThread, allocations on other threads are not seen, so work on a background
    // thread cannot disturb a test's count.
    return (m_threads == Threads::currentThread ? threadAllocations : processAllocations.load()) - m_allocationsAtStart;
}

std::int64_t ZuAllocationCounter::getDeallocations() const noexcept
{
    return (m_threads == Threads::currentThread ? threadDeallocations : processDeallocations.load()) - m_deallocationsAtStart;
}

} // namespace zu::test

#if ZU_COUNT_THROUGH_SANITIZER

// Declared by hand, so no sanitizer header is needed to register the two hooks with the
// sanitizer's allocator.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{

void sanitizerMallocHook (const volatile void*, std::size_t) { countAllocation(); }

void sanitizerFreeHook (const volatile void* pointer)
{
    // Freeing null is not counted, which matches the plain free below.
    if (pointer != nullptr)
        countDeallocation();
}

// Installed while this file's globals are initialised, so allocations made before that point, such
// as during earlier static initialisation, may not be counted.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (sanitizerMallocHook, sanitizerFreeHook);

} // namespace

#else

//==============================================================================
// The malloc family, forwarded to glibc's own allocator (glibc supports
// replacing these in the executable; its own calls then come here too).
extern "C" {
// glibc's internal entry points, called directly so that the replacements below do not call
// themselves.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);
void* __libc_memalign (std::size_t, std::size_t);
void* __libc_valloc (std::size_t);
void* __libc_pvalloc (std::size_t);

void* malloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size) noexcept
{
    // realloc (p, 0) frees p.
    if (pointer != nullptr && size == 0)
        countDeallocation();
    else
        countAllocation();

    // Every other realloc, including one that grows or shrinks an existing block, counts as one
    // allocation and no deallocation.
    return __libc_realloc (pointer, size);
}

void free (void* pointer) noexcept
{
    // free (nullptr) is not counted, so each counted deallocation stands for a real block.
    if (pointer != nullptr)
        countDeallocation();

    __libc_free (pointer);
}

void* memalign (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    countAllocation();
    // aligned_alloc also goes through memalign and counts once, like the others.
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    // A power of two has a single set bit, so ANDing it with alignment - 1 leaves zero. Zero
    // itself is excluded first.
    const bool powerOfTwo = alignment != 0 && (alignment & (alignment - 1)) == 0;

    // An invalid alignment returns EINVAL before counting, so a rejected request never shows up as
    // an allocation.
    if (! powerOfTwo || alignment % sizeof (void*) != 0)
        return EINVAL;

    countAllocation();
    void* pointer = __libc_memalign (alignment, size);

    if (pointer == nullptr)
        return ENOMEM;

    *result = pointer;
    return 0;
}

void* valloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_valloc (size);
}

void* pvalloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_pvalloc (size);
}
}

//==============================================================================
// operator new / delete on top of the functions above, so each allocation
// counts once however it is made.
namespace
{

void* allocateOrThrow (std::size_t size, std::size_t alignment)
{
    // A zero-size request still gets a real block, because operator new must return a unique
    // non-null pointer.
    if (size == 0)
        size = 1;

    for (;;)
    {
        void* pointer = nullptr;

        // Alignments within max_align_t go through malloc, and larger ones go through the replaced
        // posix_memalign, so either route counts exactly once.
        if (alignment <= alignof (std::max_align_t))
            pointer = std::malloc (size);
        else if (posix_memalign (&pointer, alignment, size) != 0)
            pointer = nullptr;

        if (pointer != nullptr)
            return pointer;

        // As the standard operator new does, a failed attempt calls the installed new handler and
        // retries. With no handler installed it throws bad_alloc.
        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

void* allocateOrNull (std::size_t size, std::size_t alignment) noexcept
{
    // The nothrow forms reuse the throwing path and turn bad_alloc, or anything a new handler
    // throws, into nullptr.
    try
    {
        return allocateOrThrow (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}

constexpr std::size_t defaultAlignment = alignof (std::max_align_t);

} // namespace

// clang-format off
void* operator new (std::size_t size) { return allocateOrThrow (size, defaultAlignment); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size, defaultAlignment); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size, defaultAlignment); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size, defaultAlignment); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, (std::size_t) alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateOrThrow (size, (std::size_t) alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateOrNull (size, (std::size_t) alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateOrNull (size, (std::size_t) alignment); }

// Every form of delete ignores size and alignment and hands the block to the replaced free, so
// each deallocation counts once however it was allocated.
void operator delete (void* pointer) noexcept { std::free (pointer); }
void operator delete[] (void* pointer) noexcept { std::free (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { std::free (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { std::free (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { std::free (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { std::free (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { std::free (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { std::free (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { std::free (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { std::free (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { std::free (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { std::free (pointer); }
// clang-format on

#endif

#pragma once

#include <memory>

/** An owned heap array with its element count, as an FFT plan holds its work
    buffer and tables. The elements are left uninitialised: a large work buffer
    then costs no resident memory until a transform writes it.

    Threads: a plain value; it belongs to its plan's current user.
*/
template <typename Element>
class FftArray
{
public:
    FftArray() = default;

    /** Allocates count elements, uninitialised; throws std::bad_alloc. */
    explicit FftArray (int count)
        : m_data (new Element[(size_t) count]),
          m_count (count)
    {
    }

    Element* data() noexcept { return m_data.get(); }
    const Element* data() const noexcept { return m_data.get(); }
    int size() const noexcept { return m_count; }

    Element& operator[] (int index) noexcept { return m_data[(size_t) index]; }
    const Element& operator[] (int index) const noexcept { return m_data[(size_t) index]; }

    /** Releases the block; the pointer is null and the count 0 afterwards. */
    void free() noexcept
    {
        m_data.reset();
        m_count = 0;
    }

private:
    std::unique_ptr<Element[]> m_data;
    int m_count = 0;
};

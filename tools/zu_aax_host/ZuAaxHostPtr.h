#pragma once

#include <utility>

/** The test's (or the stand-in host's) own reference to a stand-in object:
    adopts the reference an object starts with and gives it back at the end.

    Threads: a plain value; one thread at a time per holder.
*/
template <class Object>
class ZuAaxHostPtr
{
public:
    ZuAaxHostPtr() = default;
    /** Takes over the reference the caller owns. */
    explicit ZuAaxHostPtr (Object* object) noexcept : m_object (object) {}
    ~ZuAaxHostPtr() { reset(); }

    ZuAaxHostPtr (const ZuAaxHostPtr& other) noexcept : m_object (other.m_object)
    {
        if (m_object != nullptr)
            m_object->AddRef();
    }

    ZuAaxHostPtr (ZuAaxHostPtr&& other) noexcept : m_object (std::exchange (other.m_object, nullptr)) {}

    ZuAaxHostPtr& operator= (ZuAaxHostPtr other) noexcept
    {
        std::swap (m_object, other.m_object);
        return *this;
    }

    Object* get() const noexcept { return m_object; }
    Object* operator->() const noexcept { return m_object; }
    Object& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    void reset() noexcept
    {
        if (auto* object = std::exchange (m_object, nullptr))
            object->Release();
    }

private:
    Object* m_object = nullptr;
};

/** A new stand-in object held by the returned pointer. */
template <class Object, typename... Args>
ZuAaxHostPtr<Object> makeHostObject (Args&&... args)
{
    return ZuAaxHostPtr<Object> (new Object (std::forward<Args> (args)...));
}

#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <utility>

/** One counted reference to a host object (or to any IACFUnknown): released
    when the holder lets go of it, so a wrapper's fields give their references
    back, last field first, simply by being destroyed in order.

    Threads: a plain value; one thread at a time per holder.
*/
template <class Interface>
class ZuAaxRef
{
public:
    ZuAaxRef() = default;
    ~ZuAaxRef() { reset(); }

    ZuAaxRef (const ZuAaxRef&) = delete;
    ZuAaxRef& operator= (const ZuAaxRef&) = delete;
    ZuAaxRef (ZuAaxRef&& other) noexcept : m_object (std::exchange (other.m_object, nullptr)) {}
    ZuAaxRef& operator= (ZuAaxRef&& other) noexcept
    {
        if (&other != this)
        {
            reset();
            m_object = std::exchange (other.m_object, nullptr);
        }
        return *this;
    }

    //==============================================================================
    Interface* get() const noexcept { return m_object; }
    Interface* operator->() const noexcept { return m_object; }
    Interface& operator*() const noexcept { return *m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    /** Gives the reference back and holds nothing. */
    void reset() noexcept
    {
        if (auto* object = std::exchange (m_object, nullptr))
            object->Release();
    }

    /** Holds object with a reference of its own (one more on the object). */
    void assign (Interface* object) noexcept
    {
        if (object != nullptr)
            object->AddRef();
        reset();
        m_object = object;
    }

    /** Takes over a reference that the caller already owns. */
    void attach (Interface* object) noexcept
    {
        reset();
        m_object = object;
    }

    /** Lets go of the pointer without giving its reference back. */
    Interface* detach() noexcept { return std::exchange (m_object, nullptr); }

    /** Asks unknown for iid (one reference when it answers).
        @returns the query's result; the holder is empty unless it is 0.
        Whatever the host throws passes on to the entry point's guard. */
    AAX_Result query (IACFUnknown* unknown, const zu::aax::Uid& iid)
    {
        reset();
        if (unknown == nullptr)
            return AAX_ERROR_NULL_OBJECT;
        void* raw = nullptr;
        const AAX_Result result = unknown->QueryInterface (iid, &raw);
        adopt (result, raw);
        return result;
    }

    /** Has factory make component with interface iid (no outer object). */
    AAX_Result create (IACFComponentFactory* factory, const zu::aax::Uid& component, const zu::aax::Uid& iid)
    {
        reset();
        if (factory == nullptr)
            return AAX_ERROR_NULL_OBJECT;
        void* raw = nullptr;
        const AAX_Result result = factory->CreateComponent (component, nullptr, iid, &raw);
        adopt (result, raw);
        return result;
    }

private:
    void adopt (AAX_Result result, void* raw) noexcept
    {
        // A refusal that still hands out an object: give that reference back.
        if (result == AAX_SUCCESS)
            m_object = static_cast<Interface*> (raw);
        else if (raw != nullptr)
            static_cast<IACFUnknown*> (raw)->Release();
    }

    Interface* m_object = nullptr;
};

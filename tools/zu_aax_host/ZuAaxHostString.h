#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <string>

/** A string the host hands the plug-in to fill: the host's own, not the
    library's, so that a test reads what crossed the boundary.

    Threads: a plain value; one thread at a time.
*/
class ZuAaxHostString : public AAX_IString
{
public:
    ZuAaxHostString() = default;
    explicit ZuAaxHostString (std::string text) : m_text (std::move (text)) {}

    uint32_t Length() const override { return (uint32_t) m_text.size(); }
    uint32_t MaxLength() const override { return 0xFFFFFFFEu; }
    const char* Get() const override { return m_text.c_str(); }
    void Set (const char* text) override { m_text = text != nullptr ? text : ""; }
    AAX_IString& operator= (const char* text) override
    {
        Set (text);
        return *this;
    }
    AAX_IString& operator= (const AAX_IString& other) override
    {
        Set (other.Get());
        return *this;
    }

    const std::string& text() const noexcept { return m_text; }

private:
    std::string m_text;
};

#pragma once

#include "zu_aax/ZuAaxInterfaces.h"

#include <string>

namespace AAX::Exception
{

/** The base of the library's exceptions. Every catch site prints What(),
    which is the description.

    Threads: a plain value.
*/
class Any
{
public:
    explicit Any (std::string description);
    virtual ~Any() = default;

    Any (const Any&) = default;
    Any& operator= (const Any&) = default;

    const std::string& What() const noexcept { return m_description; }

private:
    std::string m_description;
};

/** A refused result code, described as its name and the code, e.g.
    "AAX_ERROR_NULL_OBJECT (-20004)".

    Threads: a plain value.
*/
class ResultError : public Any
{
public:
    explicit ResultError (AAX_Result result);

    AAX_Result Result() const noexcept { return m_result; }

private:
    AAX_Result m_result;
};

} // namespace AAX::Exception

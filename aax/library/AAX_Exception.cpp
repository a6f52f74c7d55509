#include "AAX_Exception.h"

#include "AAX_ResultName.h"

#include <cstdio>
#include <utility>

namespace AAX::Exception
{
namespace
{
std::string describe (AAX_Result result)
{
    // "%ld" wants a long, whatever width the result has.
    char text[160];
    std::snprintf (text, sizeof (text), "%s (%ld)", AAX_ResultName (result), (long) result);
    return text;
}
} // namespace

Any::Any (std::string description)
    : m_description (std::move (description))
{
}

ResultError::ResultError (AAX_Result result)
    : Any (describe (result)),
      m_result (result)
{
}

} // namespace AAX::Exception

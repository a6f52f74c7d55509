/*
 * A typed parameter (instantiated for bool and float) that owns clones of its taper and display
 * delegates and keeps its value in an AAX_CParameterValue under its identifier. Writes go through
 * normalized space: SetValue turns the real value into a normalized one with the taper. When an
 * automation delegate is attached, the value is sent to the host as a touched set request and
 * lands only when the host calls UpdateNormalizedValue. Otherwise it is stored at once. Step
 * indices, strings and typed values are all converted through the same taper. Typed accessors
 * succeed only for the parameter's own type.
 */
#include "AAX_CParameter.h"

#include "AAX_CHostTrace.h"
#include "AAX_IAutomationDelegate.h"

#include <algorithm>
#include <type_traits>

namespace
{
// The two step counts a new parameter gets by its type.
constexpr uint32_t steppedDefaultSteps = 2;
constexpr uint32_t continuousDefaultSteps = 128;

/** Writes what convert gives when the parameter's type T is Wanted; false,
    writing nothing, for a parameter of another type. */
template <typename Wanted, typename T, typename Out, typename Convert>
bool convertIfType (Out* out, Convert convert)
{
    // For any other type the branch is discarded at compile time, so a bool parameter answers
    // false to the float conversions without calling the taper.
    if constexpr (std::is_same_v<T, Wanted>)
    {
        // A matching type with a null output still fails.
        if (out == nullptr)
            return false;
        *out = convert();
        return true;
    }
    else
    {
        (void) out;
        (void) convert;
        return false;
    }
}
} // namespace

template <typename T>
template <typename Wanted>
bool AAX_CParameter<T>::setValueIfType (Wanted value)
{
    // SetValue takes T, so for another type the call is never compiled;
    // AAX_CParameter<bool>::SetValueWithFloat, for example, returns false and leaves the value
    // alone.
    if constexpr (std::is_same_v<T, Wanted>)
    {
        SetValue (value);
        return true;
    }
    else
    {
        (void) value;
        return false;
    }
}

template <typename T>
AAX_CParameter<T>::AAX_CParameter (const char* identifier, const AAX_IString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display, bool automatable)
    : m_name (name.Get()),
      m_automatable (automatable),
      m_taper (taper.Clone()),
      m_display (display.Clone()),
      m_value (identifier, T()),
      m_defaultValue (defaultValue)
{
    // A parameter with no step count yet gets one chosen by m_type: 2 for stepped, 128 for
    // continuous. Any other type reports an assertion and keeps 0.
    if (m_numSteps == 0)
    {
        if (m_type == steppedType)
            SetNumberOfSteps (steppedDefaultSteps);
        else if (m_type == continuousType)
            SetNumberOfSteps (continuousDefaultSteps);
        else
            AAX_CHostTrace::ReportAssertion ("AAX_CParameter", 699, "0");
    }

    // SetValue sets m_needNotify, so the default is stored even when it equals the T() that
    // m_value starts with. With no automation delegate and a linear 0..1 taper, a float default of
    // 2.0 is constrained and stored as 1.0.
    SetValue (m_defaultValue);
}

template <typename T>
AAX_CParameter<T>::~AAX_CParameter()
{
    // Undoes the registration made in SetAutomationDelegate.
    if (m_automationDelegate != nullptr)
        m_automationDelegate->UnregisterParameter (Identifier());
}

//==============================================================================
template <typename T>
AAX_IParameterValue* AAX_CParameter<T>::CloneValue() const
{
    // A copy of the current value under the same identifier; the caller owns it.
    return new AAX_CParameterValue<T> (Identifier(), m_value.Get());
}

template <typename T>
const char* AAX_CParameter<T>::Identifier() const
{
    return m_value.Identifier();
}

template <typename T>
void AAX_CParameter<T>::SetName (const AAX_CString& name)
{
    m_name = name;
}

template <typename T>
const AAX_CString& AAX_CParameter<T>::Name() const
{
    return m_name;
}

template <typename T>
void AAX_CParameter<T>::AddShortenedName (const AAX_CString& name)
{
    // Keyed by length, so a second name of the same length replaces the first.
    m_shortenedNames[(int32_t) name.Length()] = name;
}

template <typename T>
const AAX_CString& AAX_CParameter<T>::ShortenedName (int32_t length) const
{
    // The full name is used for a negative length, when there are no shortened names, or when the
    // full name already fits.
    if (length < 0 || m_shortenedNames.empty() || (uint32_t) length >= m_name.Length())
        return m_name;

    // The longest that fits, else the shortest there is.
    auto fitting = m_shortenedNames.upper_bound (length);
    // With names of lengths 4 and 8, a request for 6 finds 8 and steps back to 4. A request for 3
    // lands on the first entry and gets the 4-character name, longer than asked.
    if (fitting == m_shortenedNames.begin())
        return fitting->second;
    return std::prev (fitting)->second;
}

template <typename T>
void AAX_CParameter<T>::ClearShortenedNames()
{
    m_shortenedNames.clear();
}

template <typename T>
bool AAX_CParameter<T>::Automatable() const
{
    return m_automatable;
}

template <typename T>
void AAX_CParameter<T>::SetAutomationDelegate (AAX_IAutomationDelegate* delegate)
{
    // The old delegate is unregistered before the new one registers; passing the same delegate
    // registers it again.
    if (m_automationDelegate != nullptr)
        m_automationDelegate->UnregisterParameter (Identifier());

    m_automationDelegate = delegate;

    if (m_automationDelegate != nullptr)
        m_automationDelegate->RegisterParameter (Identifier());
}

template <typename T>
void AAX_CParameter<T>::Touch()
{
    if (m_automationDelegate != nullptr)
        m_automationDelegate->PostTouchRequest (Identifier());
}

template <typename T>
void AAX_CParameter<T>::ReleaseTouch()
{
    if (m_automationDelegate != nullptr)
        m_automationDelegate->PostReleaseRequest (Identifier());
}

//==============================================================================
template <typename T>
void AAX_CParameter<T>::SetNormalizedValue (double normalizedValue)
{
    // Goes through SetValue, so an attached automation delegate gets the change as a request.
    SetValue (m_taper->NormalizedToReal (normalizedValue));
}

template <typename T>
double AAX_CParameter<T>::GetNormalizedValue() const
{
    return m_taper->RealToNormalized (m_value.Get());
}

template <typename T>
void AAX_CParameter<T>::SetNormalizedDefaultValue (double normalizedDefault)
{
    // Only the stored default changes; the current value moves to it only through
    // SetToDefaultValue.
    m_defaultValue = m_taper->ConstrainRealValue (m_taper->NormalizedToReal (normalizedDefault));
}

template <typename T>
double AAX_CParameter<T>::GetNormalizedDefaultValue() const
{
    return m_taper->RealToNormalized (m_defaultValue);
}

template <typename T>
void AAX_CParameter<T>::SetToDefaultValue()
{
    SetValue (m_defaultValue);
}

template <typename T>
void AAX_CParameter<T>::SetValue (T value)
{
    // The value is kept only through its normalized form, so what is stored is the taper's round
    // trip of value, constrained to the range.
    const double normalized = m_taper->RealToNormalized (value);

    // With a delegate attached, nothing is stored here. The request is bracketed by touch and
    // release, and the host's UpdateNormalizedValue stores it.
    if (m_automationDelegate != nullptr)
    {
        // The host answers with UpdateNormalizedValue when it takes the value.
        Touch();
        m_automationDelegate->PostSetValueRequest (Identifier(), normalized);
        ReleaseTouch();
        return;
    }

    // Forces UpdateNormalizedValue to store and post even when the value has not changed.
    m_needNotify = true;
    UpdateNormalizedValue (normalized);
}

template <typename T>
void AAX_CParameter<T>::UpdateNormalizedValue (double normalizedValue)
{
    const T real = m_taper->NormalizedToReal (normalizedValue);
    // Skipped when unforced and unchanged, so a host echo of the current value posts nothing back.
    if (! m_needNotify && real == m_value.Get())
        return;

    m_value.Set (real);
    // Reports the stored value to the delegate; m_needNotify is cleared afterwards so the next
    // unchanged update is skipped again.
    if (m_automationDelegate != nullptr)
        m_automationDelegate->PostCurrentValue (Identifier(), normalizedValue);
    m_needNotify = false;
}

//==============================================================================
template <typename T>
void AAX_CParameter<T>::SetNumberOfSteps (uint32_t numSteps)
{
    // Zero is refused, and the previous count stays.
    if (numSteps == 0)
    {
        AAX_CHostTrace::ReportAssertion ("AAX_CParameter", 834, "0 < numSteps");
        return;
    }
    m_numSteps = numSteps;
}

template <typename T>
uint32_t AAX_CParameter<T>::GetNumberOfSteps() const
{
    return m_numSteps;
}

template <typename T>
uint32_t AAX_CParameter<T>::GetStepValue() const
{
    return GetStepValueFromNormalizedValue (GetNormalizedValue());
}

template <typename T>
double AAX_CParameter<T>::GetNormalizedValueFromStep (uint32_t step) const
{
    const uint32_t steps = GetNumberOfSteps();
    // With fewer than 2 steps every step maps to 0.0, and the reverse conversion below gives step
    // 0.
    if (steps < 2)
        return 0.0;

    // With 5 steps the spacing is 0.25: step 2 gives 0.5, and step 7 gives 1.75, clamped to 1.0.
    const double normalized = (1.0 / (steps - 1)) * step;
    return normalized < 0.0 ? 0.0 : std::min (1.0, normalized);
}

template <typename T>
uint32_t AAX_CParameter<T>::GetStepValueFromNormalizedValue (double normalizedValue) const
{
    const uint32_t steps = GetNumberOfSteps();
    if (steps < 2)
        return 0;

    // Nearest step, halves up; a value that is not a number goes to the last step.
    const double step = normalizedValue / (1.0 / (steps - 1)) + 0.5;
    if (step < 0.0)
        return 0;
    return (uint32_t) std::min ((double) (steps - 1), step);
}

template <typename T>
void AAX_CParameter<T>::SetStepValue (uint32_t step)
{
    // Ignored with fewer than 2 steps, so a one-step parameter never moves through this path.
    if (GetNumberOfSteps() < 2)
        return;
    SetNormalizedValue (GetNormalizedValueFromStep (step));
}

//==============================================================================
template <typename T>
bool AAX_CParameter<T>::GetValueStringOfLength (int32_t, AAX_CString* text) const
{
    return m_display->ValueToString (m_value.Get(), text);
}

template <typename T>
bool AAX_CParameter<T>::GetValueString (AAX_CString* text) const
{
    return m_display->ValueToString (m_value.Get(), text);
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromBool (bool value, double* normalizedValue) const
{
    // Only a bool parameter converts; the bool is cast to T and normalized by the taper.
    return convertIfType<bool, T> (normalizedValue, [&] { return m_taper->RealToNormalized ((T) value); });
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromInt32 (int32_t, double*) const
{
    // Neither instantiation holds int32_t, so this and the double variants always answer false.
    return false;
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromFloat (float value, double* normalizedValue) const
{
    return convertIfType<float, T> (normalizedValue, [&] { return m_taper->RealToNormalized ((T) value); });
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromDouble (double, double*) const
{
    return false;
}

template <typename T>
bool AAX_CParameter<T>::GetNormalizedValueFromString (const AAX_CString& text, double* normalizedValue) const
{
    T value {};
    // Fails, writing nothing, for a null output or text the display delegate cannot parse. The
    // parsed value is then constrained by the taper.
    if (normalizedValue == nullptr || ! m_display->StringToValue (text, &value))
        return false;
    *normalizedValue = m_taper->RealToNormalized (value);
    return true;
}

template <typename T>
bool AAX_CParameter<T>::GetBoolFromNormalizedValue (double normalizedValue, bool* value) const
{
    return convertIfType<bool, T> (value, [&] { return m_taper->NormalizedToReal (normalizedValue); });
}

template <typename T>
bool AAX_CParameter<T>::GetInt32FromNormalizedValue (double, int32_t*) const
{
    return false;
}

template <typename T>
bool AAX_CParameter<T>::GetFloatFromNormalizedValue (double normalizedValue, float* value) const
{
    return convertIfType<float, T> (value, [&] { return m_taper->NormalizedToReal (normalizedValue); });
}

template <typename T>
bool AAX_CParameter<T>::GetDoubleFromNormalizedValue (double, double*) const
{
    return false;
}

template <typename T>
bool AAX_CParameter<T>::isInRange (T value) const
{
    return m_taper->GetMinimumValue() <= value && value <= m_taper->GetMaximumValue();
}

template <typename T>
bool AAX_CParameter<T>::GetStringFromNormalizedValueOfLength (double normalizedValue, int32_t maxLength, AAX_CString* text) const
{
    const T real = m_taper->NormalizedToReal (normalizedValue);
    // The text is written before the range check, so it holds the number even when the result is
    // false because the real value lies outside the taper's minimum..maximum.
    return m_display->ValueToStringOfLength (real, maxLength, text) && isInRange (real);
}

template <typename T>
bool AAX_CParameter<T>::GetStringFromNormalizedValue (double normalizedValue, AAX_CString* text) const
{
    const T real = m_taper->NormalizedToReal (normalizedValue);
    return m_display->ValueToString (real, text) && isInRange (real);
}

template <typename T>
bool AAX_CParameter<T>::SetValueFromString (const AAX_CString& text)
{
    T value {};
    if (! m_display->StringToValue (text, &value))
        return false;
    // Goes through SetValue, so an attached automation delegate gets a request rather than a
    // direct change; unparseable text leaves the value alone.
    SetValue (value);
    return true;
}

//==============================================================================
template <typename T>
bool AAX_CParameter<T>::GetValueAsBool (bool* value) const
{
    return m_value.GetValueAsBool (value);
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsInt32 (int32_t* value) const
{
    return m_value.GetValueAsInt32 (value);
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsFloat (float* value) const
{
    return m_value.GetValueAsFloat (value);
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsDouble (double* value) const
{
    return m_value.GetValueAsDouble (value);
}

template <typename T>
bool AAX_CParameter<T>::GetValueAsString (AAX_IString* value) const
{
    if (value == nullptr)
        return false;

    // Formatted into a local string and copied to the caller only on success, so a failure leaves
    // the caller's string unchanged.
    AAX_CString text;
    const bool ok = GetValueString (&text);
    if (ok)
        *value = text;
    return ok;
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithBool (bool value)
{
    return setValueIfType (value);
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithInt32 (int32_t)
{
    return false;
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithFloat (float value)
{
    return setValueIfType (value);
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithDouble (double)
{
    return false;
}

template <typename T>
bool AAX_CParameter<T>::SetValueWithString (const AAX_IString& value)
{
    return SetValueFromString (AAX_CString (value));
}

//==============================================================================
template <typename T>
void AAX_CParameter<T>::SetType (int32_t type)
{
    m_type = type;
}

template <typename T>
int32_t AAX_CParameter<T>::GetType() const
{
    return m_type;
}

template <typename T>
void AAX_CParameter<T>::SetOrientation (int32_t orientation)
{
    m_orientation = orientation;
}

template <typename T>
int32_t AAX_CParameter<T>::GetOrientation() const
{
    return m_orientation;
}

template <typename T>
void AAX_CParameter<T>::SetTaperDelegate (const AAX_ITaperDelegateBase& taper, bool preserveValue)
{
    // A taper for another value type fails the cast and is ignored without a report.
    const auto* typed = dynamic_cast<const AAX_ITaperDelegate<T>*> (&taper);
    if (typed == nullptr)
        return;

    // Read with the old taper, before it is replaced.
    const double oldNormalized = GetNormalizedValue();
    m_taper.reset (typed->Clone());
    m_needNotify = true;

    // On a linear taper changing from 0..1 to 0..10 with value 0.5, preserveValue keeps the real
    // 0.5 (normalized 0.05). Otherwise the normalized 0.5 is kept, and the real value becomes 5.0.
    // m_needNotify forces the store and post in both cases.
    if (preserveValue)
        SetValue (m_value.Get());
    else
        UpdateNormalizedValue (oldNormalized);
}

template <typename T>
void AAX_CParameter<T>::SetDisplayDelegate (const AAX_IDisplayDelegateBase& display)
{
    const auto* typed = dynamic_cast<const AAX_IDisplayDelegate<T>*> (&display);
    if (typed == nullptr)
        return;

    m_display.reset (typed->Clone());
    // The normalized value is unchanged, but it is posted again after the new display delegate is
    // installed.
    if (m_automationDelegate != nullptr)
        m_automationDelegate->PostCurrentValue (Identifier(), GetNormalizedValue());
}

// The member definitions live only in this file, so bool and float are the only value types that
// can be linked.
template class AAX_CParameter<bool>;
template class AAX_CParameter<float>;

#pragma once

#include "AAX_CString.h"

class AAX_IAutomationDelegate;
class AAX_IDisplayDelegateBase;
class AAX_IParameterValue;
class AAX_ITaperDelegateBase;

/** One host-visible parameter: its identity, names, normalized and real
    values, steps, texts and its talk with the host's automation. The host
    reaches these objects by position (through the effect parameters'
    GetParameterObject), so the order below binds.

    Typed conversions answer only for the parameter's own value type: false,
    with nothing written, for any other.

    Threads: no lock; two threads must not change one parameter at a time.
*/
class AAX_IParameter
{
public:
    virtual ~AAX_IParameter() = default;

    /** A snapshot of the identifier and current value; the caller owns it. */
    virtual AAX_IParameterValue* CloneValue() const = 0;
    virtual const char* Identifier() const = 0;
    virtual void SetName (const AAX_CString& name) = 0;
    virtual const AAX_CString& Name() const = 0;
    /** An abbreviation for displays as narrow as its length. */
    virtual void AddShortenedName (const AAX_CString& name) = 0;
    /** The longest abbreviation of at most length characters (the shortest
        when none fits; the full name when length reaches it). */
    virtual const AAX_CString& ShortenedName (int32_t length) const = 0;
    virtual void ClearShortenedNames() = 0;
    virtual bool Automatable() const = 0;
    /** Unregisters from the old delegate, registers with the new one (may be null). */
    virtual void SetAutomationDelegate (AAX_IAutomationDelegate* delegate) = 0;
    virtual void Touch() = 0;
    virtual void ReleaseTouch() = 0;
    virtual void SetNormalizedValue (double normalizedValue) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue (double normalizedDefault) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;
    virtual void SetNumberOfSteps (uint32_t numSteps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t GetStepValue() const = 0;
    virtual double GetNormalizedValueFromStep (uint32_t step) const = 0;
    virtual uint32_t GetStepValueFromNormalizedValue (double normalizedValue) const = 0;
    virtual void SetStepValue (uint32_t step) = 0;
    /** The value's text; maxLength is not applied. */
    virtual bool GetValueStringOfLength (int32_t maxLength, AAX_CString* text) const = 0;
    virtual bool GetValueString (AAX_CString* text) const = 0;
    virtual bool GetNormalizedValueFromBool (bool value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromInt32 (int32_t value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromFloat (float value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromDouble (double value, double* normalizedValue) const = 0;
    virtual bool GetNormalizedValueFromString (const AAX_CString& text, double* normalizedValue) const = 0;
    virtual bool GetBoolFromNormalizedValue (double normalizedValue, bool* value) const = 0;
    virtual bool GetInt32FromNormalizedValue (double normalizedValue, int32_t* value) const = 0;
    virtual bool GetFloatFromNormalizedValue (double normalizedValue, float* value) const = 0;
    virtual bool GetDoubleFromNormalizedValue (double normalizedValue, double* value) const = 0;
    /** @returns true only when the text was made and the value lies in the taper's range. */
    virtual bool GetStringFromNormalizedValueOfLength (double normalizedValue, int32_t maxLength, AAX_CString* text) const = 0;
    virtual bool GetStringFromNormalizedValue (double normalizedValue, AAX_CString* text) const = 0;
    virtual bool SetValueFromString (const AAX_CString& text) = 0;
    virtual bool GetValueAsBool (bool* value) const = 0;
    virtual bool GetValueAsInt32 (int32_t* value) const = 0;
    virtual bool GetValueAsFloat (float* value) const = 0;
    virtual bool GetValueAsDouble (double* value) const = 0;
    virtual bool GetValueAsString (AAX_IString* value) const = 0;
    virtual bool SetValueWithBool (bool value) = 0;
    virtual bool SetValueWithInt32 (int32_t value) = 0;
    virtual bool SetValueWithFloat (float value) = 0;
    virtual bool SetValueWithDouble (double value) = 0;
    virtual bool SetValueWithString (const AAX_IString& value) = 0;
    /** 0 stepped, 1 continuous. */
    virtual void SetType (int32_t type) = 0;
    virtual int32_t GetType() const = 0;
    virtual void SetOrientation (int32_t orientation) = 0;
    virtual int32_t GetOrientation() const = 0;
    /** preserveValue: keep the real value (true) or the normalized position (false). */
    virtual void SetTaperDelegate (const AAX_ITaperDelegateBase& taper, bool preserveValue) = 0;
    virtual void SetDisplayDelegate (const AAX_IDisplayDelegateBase& display) = 0;
    /** The host's confirmation of a value: sets it and tells the host. */
    virtual void UpdateNormalizedValue (double normalizedValue) = 0;
};

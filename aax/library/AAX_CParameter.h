#pragma once

#include "AAX_CParameterValue.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_ITaperDelegate.h"

#include <map>
#include <memory>

/** A host-visible parameter of type T (bool for the master bypass, float
    for every product parameter), with its own clones of a taper and a
    display delegate.

    With an automation delegate in place, a value change from the plug-in
    is only a request to the host (touch, set request, release); the value
    itself changes when the host confirms it through UpdateNormalizedValue,
    which also reports the value back once (PostCurrentValue). Without a
    delegate the change takes effect at once. After construction or a
    taper change the next confirmation always takes effect and reports,
    even for an unchanged value.

    Owned by the parameter store; the automation delegate is borrowed.

    Threads: no lock; two threads must not change one parameter at a time.
*/
template <typename T>
class AAX_CParameter : public AAX_IParameter
{
public:
    static constexpr int32_t steppedType = 0;
    static constexpr int32_t continuousType = 1;

    /** Starts continuous with 128 steps and the default value. */
    AAX_CParameter (const char* identifier, const AAX_IString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display, bool automatable);
    ~AAX_CParameter() override;

    AAX_CParameter (const AAX_CParameter&) = delete;
    AAX_CParameter& operator= (const AAX_CParameter&) = delete;

    //==============================================================================
    AAX_IParameterValue* CloneValue() const override;
    const char* Identifier() const override;
    void SetName (const AAX_CString& name) override;
    const AAX_CString& Name() const override;
    void AddShortenedName (const AAX_CString& name) override;
    const AAX_CString& ShortenedName (int32_t length) const override;
    void ClearShortenedNames() override;
    bool Automatable() const override;
    void SetAutomationDelegate (AAX_IAutomationDelegate* delegate) override;
    void Touch() override;
    void ReleaseTouch() override;
    void SetNormalizedValue (double normalizedValue) override;
    double GetNormalizedValue() const override;
    void SetNormalizedDefaultValue (double normalizedDefault) override;
    double GetNormalizedDefaultValue() const override;
    void SetToDefaultValue() override;
    void SetNumberOfSteps (uint32_t numSteps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t GetStepValue() const override;
    double GetNormalizedValueFromStep (uint32_t step) const override;
    uint32_t GetStepValueFromNormalizedValue (double normalizedValue) const override;
    void SetStepValue (uint32_t step) override;
    bool GetValueStringOfLength (int32_t maxLength, AAX_CString* text) const override;
    bool GetValueString (AAX_CString* text) const override;
    bool GetNormalizedValueFromBool (bool value, double* normalizedValue) const override;
    bool GetNormalizedValueFromInt32 (int32_t value, double* normalizedValue) const override;
    bool GetNormalizedValueFromFloat (float value, double* normalizedValue) const override;
    bool GetNormalizedValueFromDouble (double value, double* normalizedValue) const override;
    bool GetNormalizedValueFromString (const AAX_CString& text, double* normalizedValue) const override;
    bool GetBoolFromNormalizedValue (double normalizedValue, bool* value) const override;
    bool GetInt32FromNormalizedValue (double normalizedValue, int32_t* value) const override;
    bool GetFloatFromNormalizedValue (double normalizedValue, float* value) const override;
    bool GetDoubleFromNormalizedValue (double normalizedValue, double* value) const override;
    bool GetStringFromNormalizedValueOfLength (double normalizedValue, int32_t maxLength, AAX_CString* text) const override;
    bool GetStringFromNormalizedValue (double normalizedValue, AAX_CString* text) const override;
    bool SetValueFromString (const AAX_CString& text) override;
    bool GetValueAsBool (bool* value) const override;
    bool GetValueAsInt32 (int32_t* value) const override;
    bool GetValueAsFloat (float* value) const override;
    bool GetValueAsDouble (double* value) const override;
    bool GetValueAsString (AAX_IString* value) const override;
    bool SetValueWithBool (bool value) override;
    bool SetValueWithInt32 (int32_t value) override;
    bool SetValueWithFloat (float value) override;
    bool SetValueWithDouble (double value) override;
    bool SetValueWithString (const AAX_IString& value) override;
    void SetType (int32_t type) override;
    int32_t GetType() const override;
    void SetOrientation (int32_t orientation) override;
    int32_t GetOrientation() const override;
    /** Ignored unless taper is an AAX_ITaperDelegate<T>. */
    void SetTaperDelegate (const AAX_ITaperDelegateBase& taper, bool preserveValue) override;
    /** Ignored unless display is an AAX_IDisplayDelegate<T>. */
    void SetDisplayDelegate (const AAX_IDisplayDelegateBase& display) override;
    void UpdateNormalizedValue (double normalizedValue) override;

    //==============================================================================
    /** The plug-in's own change: a request to the host with an automation
        delegate, else effective at once. */
    void SetValue (T value);
    T GetValue() const noexcept { return m_value.Get(); }

private:
    /** Whether the taper's real range holds value. */
    bool isInRange (T value) const;
    /** SetValue for a value of the parameter's own type; false for any other. */
    template <typename Wanted>
    bool setValueIfType (Wanted value);

    AAX_CString m_name;
    std::map<int32_t, AAX_CString> m_shortenedNames;
    bool m_automatable;
    uint32_t m_numSteps = 0;
    int32_t m_type = continuousType;
    int32_t m_orientation = 0;
    std::unique_ptr<AAX_ITaperDelegate<T>> m_taper;
    std::unique_ptr<AAX_IDisplayDelegate<T>> m_display;
    AAX_IAutomationDelegate* m_automationDelegate = nullptr;
    bool m_needNotify = true;
    AAX_CParameterValue<T> m_value;
    T m_defaultValue;
};

extern template class AAX_CParameter<bool>;
extern template class AAX_CParameter<float>;

#include "AAX_CEffectParameters.h"

#include "AAX_CHostTrace.h"
#include "AAX_IParameter.h"
#include "AAX_VAutomationDelegate.h"
#include "AAX_VController.h"
#include "AAX_VPageTable.h"
#include "AAX_VTransport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace uid = zu::aax::uid;
using zu::aax::Opaque;

namespace
{
/** 'ASPv': the host switches a preview parameter. */
constexpr uint32_t previewNotification = 0x41535076;
constexpr const char* previewId = "PreviewID";

/** A parameter's value as the chunk sees it, probed in a fixed order of types. */
struct ProbedValue
{
    enum class Kind
    {
        none,
        floatValue,
        int32Value,
        boolValue,
        doubleValue,
        stringValue
    };

    explicit ProbedValue (const AAX_IParameter& parameter)
    {
        if (parameter.GetValueAsFloat (&f))
            kind = Kind::floatValue;
        else if (parameter.GetValueAsInt32 (&i))
            kind = Kind::int32Value;
        else if (parameter.GetValueAsBool (&b))
            kind = Kind::boolValue;
        else if (parameter.GetValueAsDouble (&d))
            kind = Kind::doubleValue;
        else if (parameter.GetValueAsString (&s))
            kind = Kind::stringValue;
    }

    Kind kind = Kind::none;
    float f = 0.0f;
    int32_t i = 0;
    bool b = false;
    double d = 0.0;
    AAX_CString s;
};

double clampToUnit (double value) { return std::max (0.0, std::min (1.0, value)); }

/** What the 'elck' chunk holds for one parameter: the entry of the
    parameter's own type under its ID, and the parameter's value beside it. */
struct ChunkEntry
{
    ChunkEntry (AAX_CChunkDataParser& parser, const AAX_IParameter& parameter)
        : current (parameter)
    {
        const char* id = parameter.Identifier();
        switch (current.kind)
        {
            case ProbedValue::Kind::floatValue:
                found = parser.FindDouble (id, &d);
                usable = AAX_CEffectParameters::IsUsableValue (d);
                break;
            case ProbedValue::Kind::int32Value:
            case ProbedValue::Kind::boolValue:
                found = parser.FindInt32 (id, &i);
                break;
            case ProbedValue::Kind::doubleValue:
                found = parser.FindDouble (id, &d);
                usable = std::isfinite (d);
                break;
            case ProbedValue::Kind::stringValue:
                found = parser.FindString (id, &s);
                break;
            case ProbedValue::Kind::none:
                break;
        }
    }

    /** Sets the parameter to the entry (with an automation delegate: asks the host to). */
    void applyTo (AAX_IParameter& parameter) const
    {
        switch (current.kind)
        {
            case ProbedValue::Kind::floatValue:
                parameter.SetValueWithFloat ((float) d);
                break;
            case ProbedValue::Kind::int32Value:
                parameter.SetValueWithInt32 (i);
                break;
            case ProbedValue::Kind::boolValue:
                parameter.SetValueWithBool (i != 0);
                break;
            case ProbedValue::Kind::doubleValue:
                parameter.SetValueWithDouble (d);
                break;
            case ProbedValue::Kind::stringValue:
                parameter.SetValueWithString (s);
                break;
            case ProbedValue::Kind::none:
                break;
        }
    }

    /** Whether the entry holds the parameter's value (a parameter of no known type always does). */
    bool isCurrent() const
    {
        // Comparisons as written are false for values that are not numbers.
        switch (current.kind)
        {
            case ProbedValue::Kind::floatValue:
                return found && (float) d == current.f;
            case ProbedValue::Kind::int32Value:
                return found && i == current.i;
            case ProbedValue::Kind::boolValue:
                return found && (i != 0) == current.b;
            case ProbedValue::Kind::doubleValue:
                return found && (float) d == (float) current.d;
            case ProbedValue::Kind::stringValue:
                return found && s == current.s;
            case ProbedValue::Kind::none:
                break;
        }
        return true;
    }

    ProbedValue current;
    bool found = false;
    /** False for a number that no parameter of this kind can hold. */
    bool usable = true;
    double d = 0.0;
    int32_t i = 0;
    AAX_CString s;
};
} // namespace

AAX_CEffectParameters::AAX_CEffectParameters() = default;

AAX_CEffectParameters::~AAX_CEffectParameters() = default;

bool AAX_CEffectParameters::IsUsableValue (double value) noexcept
{
    // Our parameters hold floats: a double beyond a float's range would arrive as infinity.
    return std::isfinite (value) && std::isfinite ((float) value);
}

AAX_Result AAX_CEffectParameters::NonDelegatingQueryInterface (const zu::aax::Uid& iid, void** result)
{
    return QueryPrimaryInterface (iid, result, { uid::effectParametersV1, uid::effectParametersV2, uid::effectParametersV3, uid::effectParametersV4 });
}

template <typename Action>
AAX_Result AAX_CEffectParameters::withParameter (const char* id, Action action) const
{
    auto* parameter = m_parameterStore.FindParameter (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    action (*parameter);
    return AAX_SUCCESS;
}

AAX_IController* AAX_CEffectParameters::Controller() const noexcept { return m_controller.get(); }
AAX_ITransport* AAX_CEffectParameters::Transport() const noexcept { return m_transport.get(); }
AAX_IAutomationDelegate* AAX_CEffectParameters::AutomationDelegate() const noexcept { return m_automationDelegate.get(); }

//==============================================================================
AAX_Result AAX_CEffectParameters::Initialize (IACFUnknown* hostUnknown)
{
    // Without the host there are no stem formats, sample rate or automation to build on.
    if (hostUnknown == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    // A second start would leave parameters pointing at deleted wrappers.
    if (m_controller != nullptr)
        Uninitialize();

    m_controller = std::make_unique<AAX_VController> (hostUnknown);
    m_automationDelegate = std::make_unique<AAX_VAutomationDelegate> (hostUnknown);
    m_transport = std::make_unique<AAX_VTransport> (hostUnknown);

    m_parameterStore.SetAutomationDelegate (m_automationDelegate.get());
    m_packetDispatcher.SetController (m_controller.get());
    m_packetDispatcher.SetEffectParameters (this);

    if (const AAX_Result result = EffectInit(); result != AAX_SUCCESS)
        return result;

    AAX_CString bypassId;
    GetMasterBypassParameterID (&bypassId);
    ExcludeParameterFromChunk (bypassId.Get());

    int32_t count = 0;
    GetParameterCount (&count);
    if (count > 0)
    {
        m_numChunkedParameters = count - (int32_t) m_excludedIds.size();
        if (m_numChunkedParameters < 0)
            AAX_CHostTrace::ReportAssertion ("AAX_CEffectParameters", 128, "mNumChunkedParameters >= 0");
    }
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    m_parameterStore.RemoveAllParameters();
    m_parameterStore.SetAutomationDelegate (nullptr);
    m_packetDispatcher.SetController (nullptr);

    m_controller.reset();
    m_automationDelegate.reset();
    m_transport.reset();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived (uint32_t type, const void* data, uint32_t size)
{
    if (type != previewNotification || data == nullptr || size < sizeof (int32_t))
        return AAX_SUCCESS;

    if (auto* preview = m_parameterStore.FindParameter (previewId))
    {
        int32_t value = 0;
        std::memcpy (&value, data, sizeof (value));
        preview->SetValueWithBool (value != 0);
    }
    return AAX_SUCCESS;
}

//==============================================================================
AAX_Result AAX_CEffectParameters::GetParameterCount (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *count = m_parameterStore.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameterID (AAX_IString* id) const
{
    if (id == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    id->Set (m_parameterStore.FindParameter (masterBypassId) != nullptr ? masterBypassId : "");
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterAutomatable (const char* id, bool* automatable) const
{
    if (automatable == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *automatable = false;
    return withParameter (id, [&] (AAX_IParameter& parameter) { *automatable = parameter.Automatable(); });
}

AAX_Result AAX_CEffectParameters::GetParameterStepCount (const char* id, int32_t* stepCount) const
{
    if (stepCount == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = m_parameterStore.FindParameter (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    const uint32_t steps = parameter->GetNumberOfSteps();
    if (steps > (uint32_t) INT32_MAX)
        return AAX_ERROR_SIGNED_INT_OVERFLOW;

    *stepCount = (int32_t) steps;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName (const char* id, AAX_IString* name) const
{
    if (name == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = m_parameterStore.FindParameter (id);
    *name = parameter != nullptr ? parameter->Name() : AAX_CString();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNameForLength (const char* id, AAX_IString* name, int32_t length) const
{
    if (name == nullptr)
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    const auto* parameter = m_parameterStore.FindParameter (id);
    if (parameter == nullptr)
    {
        name->Set ("");
        return AAX_SUCCESS;
    }

    // A name may hold several lines, each a complete form: the longest that fits wins.
    const std::string& full = parameter->ShortenedName (length).StdString();
    const std::string text = full.substr (0, 255);

    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            lines.push_back (text.substr (start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back (text.substr (start));

    size_t best = 0;
    for (const auto& line : lines)
    {
        if (line.size() > best && (int64_t) line.size() <= (int64_t) length)
        {
            name->Set (line.c_str());
            best = line.size();
        }
    }

    if (best == 0 && ! lines.empty())
        name->Set (length <= 0 ? "" : text.substr (0, (size_t) length).c_str());

    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalized (const char* id, double* value) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    return withParameter (id, [&] (AAX_IParameter& parameter) { *value = parameter.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterDefaultNormalized (const char* id, double value)
{
    if (! IsUsableValue (value))
        return AAX_ERROR_INVALID_ARGUMENT;
    return withParameter (id, [&] (AAX_IParameter& parameter) { parameter.SetNormalizedDefaultValue (value); });
}

AAX_Result AAX_CEffectParameters::GetParameterType (const char* id, int32_t* type) const
{
    if (type == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    return withParameter (id, [&] (AAX_IParameter& parameter) { *type = parameter.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterOrientation (const char* id, int32_t* orientation) const
{
    if (orientation == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    return withParameter (id, [&] (AAX_IParameter& parameter) { *orientation = parameter.GetOrientation(); });
}

AAX_Result AAX_CEffectParameters::GetParameterObject (const char* id, AAX_IParameter** parameter) const
{
    if (parameter == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *parameter = m_parameterStore.FindParameter (id);
    return *parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex (const char* id, int32_t* index) const
{
    if (index == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *index = m_parameterStore.FindParameterIndex (id);
    return *index >= 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIDAtIndex (int32_t index, AAX_IString* id) const
{
    if (id == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = m_parameterStore.Parameter (index);
    id->Set (parameter != nullptr ? parameter->Identifier() : "");
    return parameter != nullptr ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::Entry20 (Opaque, Opaque, int32_t* value) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *value = 0;
    return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedFromString (const char* id, double* value, const AAX_IString& text) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = m_parameterStore.FindParameter (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    return parameter->GetNormalizedValueFromString (AAX_CString (text), value) ? AAX_SUCCESS : AAX_ERROR_INVALID_STRING_CONVERSION;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromNormalized (const char* id, double value, AAX_IString* text, int32_t maxLength) const
{
    if (text == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const auto* parameter = m_parameterStore.FindParameter (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    AAX_CString result;
    if (! parameter->GetStringFromNormalizedValueOfLength (value, maxLength, &result))
        return AAX_ERROR_INVALID_STRING_CONVERSION;

    *text = result;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString (const char* id, AAX_IString* text, int32_t maxLength) const
{
    if (text == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    return withParameter (id, [&] (AAX_IParameter& parameter) {
        AAX_CString result;
        parameter.GetValueStringOfLength (maxLength, &result);
        *text = result;
    });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalized (const char* id, double* value) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    return withParameter (id, [&] (AAX_IParameter& parameter) { *value = parameter.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalized (const char* id, double value)
{
    if (! IsUsableValue (value))
        return AAX_ERROR_INVALID_ARGUMENT;
    return withParameter (id, [&] (AAX_IParameter& parameter) { parameter.SetNormalizedValue (value); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedRelative (const char* id, double delta)
{
    if (! IsUsableValue (delta))
        return AAX_ERROR_INVALID_ARGUMENT;
    double value = 0.0;
    if (const AAX_Result result = GetParameterNormalized (id, &value); result != AAX_SUCCESS)
        return result;
    return SetParameterNormalized (id, clampToUnit (value + delta));
}

AAX_Result AAX_CEffectParameters::TouchParameter (const char* id)
{
    return withParameter (id, [] (AAX_IParameter& parameter) { parameter.Touch(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter (const char* id)
{
    return withParameter (id, [] (AAX_IParameter& parameter) { parameter.ReleaseTouch(); });
}

AAX_Result AAX_CEffectParameters::Entry29 (Opaque) { return AAX_SUCCESS; }

AAX_Result AAX_CEffectParameters::UpdateParameterNormalized (const char* id, double value, int32_t)
{
    if (! IsUsableValue (value))
        return AAX_ERROR_INVALID_ARGUMENT;
    auto* parameter = m_parameterStore.FindParameter (id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;

    const double before = parameter->GetNormalizedValue();
    parameter->UpdateNormalizedValue (value);
    const AAX_Result result = m_packetDispatcher.SetDirty (id);

    // Written this way, a value that is not a number counts as a change.
    if (! (parameter->GetNormalizedValue() == before))
        IncrementChangeCount();
    return result;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedRelative (const char* id, double delta)
{
    if (! IsUsableValue (delta))
        return AAX_ERROR_INVALID_ARGUMENT;
    double value = 0.0;
    if (const AAX_Result result = GetParameterNormalized (id, &value); result != AAX_SUCCESS)
        return result;
    return UpdateParameterNormalized (id, clampToUnit (value + delta), 0);
}

AAX_Result AAX_CEffectParameters::GeneratePackets() { return m_packetDispatcher.Dispatch(); }

AAX_Result AAX_CEffectParameters::ResetFieldData (int32_t, void* data, uint32_t size) const
{
    if (data == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    std::memset (data, 0, size);
    return AAX_SUCCESS;
}

//==============================================================================
AAX_Result AAX_CEffectParameters::GetChunkCount (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDAtIndex (int32_t index, uint32_t* chunkId) const
{
    if (chunkId == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *chunkId = index == 0 ? controlsChunkId : 0;
    return index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

void AAX_CEffectParameters::ExcludeParameterFromChunk (const char* id)
{
    if (id != nullptr)
        m_excludedIds.insert (id);
}

void AAX_CEffectParameters::FillChunkParser()
{
    m_chunkParser.Clear();

    int32_t count = 0;
    GetParameterCount (&count);
    for (int32_t index = 0; index < count; ++index)
    {
        const auto* parameter = m_parameterStore.Parameter (index);
        if (parameter == nullptr)
        {
            AAX_CHostTrace::ReportAssertion ("AAX_CEffectParameters", 815, "NULL != parameter");
            continue;
        }

        const char* id = parameter->Identifier();
        if (m_excludedIds.count (id) != 0)
            continue;

        const ProbedValue value (*parameter);
        switch (value.kind)
        {
            case ProbedValue::Kind::floatValue:
                m_chunkParser.AddDouble (id, value.f);
                break;
            case ProbedValue::Kind::int32Value:
                m_chunkParser.AddInt32 (id, value.i);
                break;
            case ProbedValue::Kind::boolValue:
                m_chunkParser.AddInt32 (id, value.b ? 1 : 0);
                break;
            case ProbedValue::Kind::doubleValue:
                m_chunkParser.AddDouble (id, value.d);
                break;
            case ProbedValue::Kind::stringValue:
                m_chunkParser.AddString (id, value.s);
                break;
            case ProbedValue::Kind::none:
                break;
        }
    }
}

AAX_Result AAX_CEffectParameters::GetChunkSize (uint32_t chunkId, uint32_t* size)
{
    if (size == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const std::lock_guard<std::mutex> lock (m_chunkLock);

    if (chunkId != controlsChunkId)
    {
        *size = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }

    RefreshChunkedParameters();
    FillChunkParser();
    m_lastChunkSize = m_chunkParser.GetChunkDataSize();
    if (m_lastChunkSize < 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    *size = (uint32_t) m_lastChunkSize;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk (uint32_t chunkId, AAX_ChunkRecord* chunk)
{
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const std::lock_guard<std::mutex> lock (m_chunkLock);

    if (chunkId != controlsChunkId)
        return AAX_ERROR_INVALID_CHUNK_ID;

    // The host sized the record by the last GetChunkSize: anything else would overrun it.
    RefreshChunkedParameters();
    FillChunkParser();
    const int32_t size = m_chunkParser.GetChunkDataSize();
    if (size != m_lastChunkSize || size == 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;

    chunk->version = m_chunkParser.Version();
    chunk->chunkId = controlsChunkId;
    std::memset (chunk->name, 0, sizeof (chunk->name));
    std::strncpy (chunk->name, controlsChunkName, sizeof (chunk->name) - 1);
    return m_chunkParser.GetChunkData (chunk);
}

AAX_Result AAX_CEffectParameters::SetChunk (uint32_t chunkId, const AAX_ChunkRecord* chunk)
{
    if (chunk == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const std::lock_guard<std::mutex> lock (m_chunkLock);

    if (chunkId != controlsChunkId)
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (chunk->size <= 0)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    if (! m_chunkParser.ReadChunkData (chunk))
        return AAX_ERROR_MALFORMED_CHUNK;

    // Everything is checked before anything is set: a restore is all or
    // nothing. A missing entry, or one of another type, leaves its parameter
    // as it is; a value no parameter can hold refuses the whole chunk.
    std::vector<std::pair<AAX_IParameter*, ChunkEntry>> restored;
    restored.reserve ((size_t) m_parameterStore.NumParameters());
    int32_t count = 0;
    GetParameterCount (&count);
    for (int32_t index = 0; index < count; ++index)
    {
        auto* parameter = m_parameterStore.Parameter (index);
        if (parameter == nullptr || m_excludedIds.count (parameter->Identifier()) != 0)
            continue;

        ChunkEntry entry (m_chunkParser, *parameter);
        if (! entry.found)
            continue;
        if (! entry.usable)
            return AAX_ERROR_MALFORMED_CHUNK;
        restored.emplace_back (parameter, std::move (entry));
    }

    // Entries that none of our parameters has: another plug-in's chunk.
    if (restored.empty() && ! m_chunkParser.Values().empty())
        return AAX_ERROR_MALFORMED_CHUNK;

    for (auto& [parameter, entry] : restored)
        entry.applyTo (*parameter);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::CompareChunk (const AAX_ChunkRecord* chunk, bool* isEqual)
{
    if (chunk == nullptr || isEqual == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;

    const std::lock_guard<std::mutex> lock (m_chunkLock);

    if (chunk->chunkId != controlsChunkId)
    {
        *isEqual = true;
        return AAX_SUCCESS;
    }

    // A chunk that is not read whole still compares, by the entries read.
    *isEqual = false;
    RefreshChunkedParameters();
    m_chunkParser.ReadChunkData (chunk);

    int32_t count = 0;
    GetParameterCount (&count);
    for (int32_t index = 0; index < count; ++index)
    {
        const auto* parameter = m_parameterStore.Parameter (index);
        if (parameter == nullptr)
        {
            AAX_CHostTrace::ReportAssertion ("AAX_CEffectParameters", 667, "NULL != parameter");
            continue;
        }

        if (m_excludedIds.count (parameter->Identifier()) != 0)
            continue;

        if (! ChunkEntry (m_chunkParser, *parameter).isCurrent())
            return AAX_SUCCESS;
    }

    *isEqual = true;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChangeCount (int32_t* count) const
{
    if (count == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    const int32_t changes = m_changeCount.load();
    if (changes >= 0)
        *count = changes;
    return AAX_SUCCESS;
}

//==============================================================================
// Entries without behaviour of their own hold their places in the host's table.
AAX_Result AAX_CEffectParameters::Entry41 (Opaque) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::Entry42 (Opaque) { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CEffectParameters::Entry43 (Opaque, Opaque, Opaque, uint32_t* value) const
{
    if (value == nullptr)
        return AAX_ERROR_NULL_ARGUMENT;
    *value = 0;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Entry44 (Opaque) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::Entry45 (Opaque) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::RenderAudio (const zu::aax::RenderRecord*) { return AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_CEffectParameters::Entry47 (Opaque) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::Entry48 (Opaque) { return AAX_SUCCESS; }
AAX_Result AAX_CEffectParameters::Entry49 (Opaque) { return AAX_ERROR_UNIMPLEMENTED; }
AAX_Result AAX_CEffectParameters::Entry50 (Opaque) { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CEffectParameters::UpdatePageTable (uint32_t table, int32_t tableSize, IACFUnknown*, IACFUnknown* pageTable) const
{
    // The wrapper gives back what it obtained when the call ends.
    AAX_VPageTable wrapper (pageTable);
    return wrapper.IsValid() ? FillPageTable (table, tableSize, wrapper) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::FillPageTable (uint32_t, int32_t, AAX_IPageTable&) const { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CEffectParameters::EffectInit() { return AAX_SUCCESS; }

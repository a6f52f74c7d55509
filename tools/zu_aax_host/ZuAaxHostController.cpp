/*
 * Defines the controller queries, which copy a public field into the caller's pointer through
 * answer, and the packet post, which logs its bytes. Each one returns the result set for its op
 * number, or success by default.
 */
#include "ZuAaxHostController.h"

namespace uid = zu::aax::uid;
using zu::aax_host::text;

ZuAaxHostController::ZuAaxHostController (ZuAaxHostLog& log, std::string name, std::set<int> versions)
    : ZuAaxHostObject (log, std::move (name), std::move (versions), { uid::controllerV1, uid::controllerV2, uid::controllerV3 })
{
}

AAX_Result ZuAaxHostController::GetSampleRate (float* rate) { return answer (1, 2, rate, m_sampleRate); }

AAX_Result ZuAaxHostController::GetInputStemFormat (int32_t* stemFormat) { return answer (1, 3, stemFormat, m_inputStemFormat); }

AAX_Result ZuAaxHostController::GetOutputStemFormat (int32_t* stemFormat) { return answer (1, 4, stemFormat, m_outputStemFormat); }

AAX_Result ZuAaxHostController::PostPacket (int32_t fieldIndex, const void* payload, uint32_t payloadSize)
{
    // The payload is logged as bytes next to its size, so a test can match both in one expected
    // call.
    return record (1, 10, { text (fieldIndex), zu::aax_host::bytes (payload, payloadSize), text (payloadSize) });
}

AAX_Result ZuAaxHostController::Op20 (int64_t* value) { return answer (2, 20, value, m_op20Value); }

AAX_Result ZuAaxHostController::GetIsAudioSuite (bool* offline) { return answer (3, 23, offline, m_isAudioSuite); }

/*
 * Declares a controller whose queries report the public fields below and whose other operations
 * only log their arguments. The first number passed to call is the interface version that defines
 * the op: ops 1 to 17 are version 1, 18 to 21 version 2, and 22 and 23 version 3. QueryInterface
 * answers a versioned identifier only when that version is in the set given to the constructor.
 */
#pragma once

#include "ZuAaxHostObject.h"

/** The host's per-instance controller, in versions 1 to 3 as chosen. The
    queries answer the values set here (48 kHz stereo, not offline, by
    default); op 20 writes its 64-bit value; posted packets are recorded with
    their bytes.

    Threads: any.
*/
class ZuAaxHostController : public ZuAaxHostObject<AAX_IACFController_V3>
{
public:
    // versions picks from 1 to 3; the identifiers are listed in version order, so index i stands
    // for version i + 1.
    ZuAaxHostController (ZuAaxHostLog& log, std::string name, std::set<int> versions);

    // Public and read each time a query runs, so a test may change them between the library's
    // calls.
    float m_sampleRate = 48000.0f;
    int32_t m_inputStemFormat = 0x10002;
    int32_t m_outputStemFormat = 0x10002;
    bool m_isAudioSuite = false;
    int64_t m_op20Value = 0;

    //==============================================================================
    AAX_Result Op01 (zu::aax::Opaque a) override { return call (1, 1, a); }
    AAX_Result GetSampleRate (float* rate) override;
    AAX_Result GetInputStemFormat (int32_t* stemFormat) override;
    AAX_Result GetOutputStemFormat (int32_t* stemFormat) override;
    AAX_Result Op05 (zu::aax::Opaque a) override { return call (1, 5, a); }
    AAX_Result Op06 (zu::aax::Opaque a) override { return call (1, 6, a); }
    AAX_Result Op07 (zu::aax::Opaque a) override { return call (1, 7, a); }
    AAX_Result SetSignalLatency (int32_t samples) override { return call (1, 8, samples); }
    AAX_Result Op09 (zu::aax::Opaque a) override { return call (1, 9, a); }
    AAX_Result PostPacket (int32_t fieldIndex, const void* payload, uint32_t payloadSize) override;
    AAX_Result Op11 (zu::aax::Opaque a) override { return call (1, 11, a); }
    AAX_Result Op12 (zu::aax::Opaque a) override { return call (1, 12, a); }
    AAX_Result Op13 (zu::aax::Opaque a) override { return call (1, 13, a); }
    AAX_Result Op14 (zu::aax::Opaque a) override { return call (1, 14, a); }
    AAX_Result Op15 (zu::aax::Opaque a) override { return call (1, 15, a); }
    AAX_Result Op16 (zu::aax::Opaque a) override { return call (1, 16, a); }
    AAX_Result Op17 (zu::aax::Opaque a) override { return call (1, 17, a); }
    // All three arguments are logged, in order, under version 2.
    AAX_Result Op18 (zu::aax::Opaque a, zu::aax::Opaque b, zu::aax::Opaque c) override { return call (2, 18, a, b, c); }
    AAX_Result Op19 (zu::aax::Opaque a) override { return call (2, 19, a); }
    AAX_Result Op20 (int64_t* value) override;
    AAX_Result Op21 (zu::aax::Opaque a) override { return call (2, 21, a); }
    AAX_Result Op22 (zu::aax::Opaque a) override { return call (3, 22, a); }
    AAX_Result GetIsAudioSuite (bool* offline) override;
};

/*
 * Each override records its call in the shared log through call(). It passes an op number from 1
 * to 18 that the description tree maps back to a method name, plus a leading number that is 2 for
 * Op17, 3 for AddProcessProc and 1 elsewhere. Three pieces of state are kept for the test to read
 * later: a procedure-id counter, the last native process pointer and the last meter ID list. The
 * counter and the pointer are atomics, and the meter list has its own mutex, so registration and
 * later reads can run on different threads.
 */
#pragma once

#include "ZuAaxHostObject.h"

#include <atomic>
#include <mutex>
#include <vector>

/** The host's description of one component, in versions 1 to 3 as chosen:
    every call is recorded; each registered process procedure gets the next
    procedure id (1, 2, ...); the last native process procedure and the meter IDs of the last AddMeters are kept.

    Threads: any.
*/
class ZuAaxHostComponentDescriptor : public ZuAaxHostObject<AAX_IACFComponentDescriptor_V3>
{
public:
    /* The three UIDs are the descriptor interfaces this object can answer for; versions selects
       among them. */
    ZuAaxHostComponentDescriptor (ZuAaxHostLog& log, std::string name, std::set<int> versions)
        : ZuAaxHostObject (log, std::move (name), std::move (versions), { zu::aax::uid::componentDescriptorV1, zu::aax::uid::componentDescriptorV2, zu::aax::uid::componentDescriptorV3 })
    {
    }

    AAX_Result Op01 (zu::aax::Opaque a) override { return call (1, 1, a); }
    AAX_Result Op02 (zu::aax::Opaque a) override { return call (1, 2, a); }
    AAX_Result AddAudioIn (int32_t field) override { return call (1, 3, field); }
    AAX_Result AddAudioOut (int32_t field) override { return call (1, 4, field); }
    AAX_Result AddAudioBufferLength (int32_t field) override { return call (1, 5, field); }
    AAX_Result Op06 (zu::aax::Opaque a) override { return call (1, 6, a); }
    AAX_Result Op07 (zu::aax::Opaque a) override { return call (1, 7, a); }
    AAX_Result AddSideChainIn (int32_t field) override { return call (1, 8, field); }
    AAX_Result AddDataInPort (int32_t field, uint32_t size, int32_t kind) override { return call (1, 9, field, size, kind); }
    AAX_Result AddAuxOutputStem (int32_t field, int32_t stemFormat, const char* name) override { return call (1, 10, field, stemFormat, name); }
    AAX_Result AddPrivateData (int32_t field, uint32_t size, uint32_t options) override { return call (1, 11, field, size, options); }
    AAX_Result Op12 (zu::aax::Opaque a) override { return call (1, 12, a); }
    AAX_Result Op13 (zu::aax::Opaque a) override { return call (1, 13, a); }

    AAX_Result AddProcessProc_Native (zu::aax::ProcPtr process, IACFUnknown* properties, zu::aax::ProcPtr init, zu::aax::ProcPtr background, uint32_t* procId) override
    {
        /* The pointer is kept and an id issued whatever result call() returned. */
        const AAX_Result result = call (1, 14, process, properties, init, background);
        m_process.store (process);
        /* AddProcessProc_TI shares the counter, so the first registration of either kind gets 1
           and the next gets 2. A null procId skips the increment, so no id is used up. */
        if (procId != nullptr)
            *procId = ++m_lastProcId;
        return result;
    }

    /* TI procedures draw ids from the same counter but leave the stored native process pointer
       unchanged. */
    AAX_Result AddProcessProc_TI (const char* file, const char* process, IACFUnknown* properties, const char* init, const char* background, uint32_t* procId) override
    {
        const AAX_Result result = call (1, 15, file, process, properties, init, background);
        if (procId != nullptr)
            *procId = ++m_lastProcId;
        return result;
    }

    AAX_Result AddMeters (int32_t field, const uint32_t* ids, uint32_t count) override
    {
        {
            const std::lock_guard<std::mutex> lock (m_metersLock);
            /* A null ids pointer gives an empty list whatever count says; otherwise count IDs are
               copied, replacing the previous list. The list is stored before the call is logged. */
            m_meterIds.assign (ids, ids != nullptr ? ids + count : ids);
        }
        return call (1, 16, field, ids, count);
    }
    AAX_Result Op17 (zu::aax::Opaque a) override { return call (2, 17, a); }
    /* Only logged: no id is issued and the ids array is not written. */
    AAX_Result AddProcessProc (IACFUnknown* properties, uint32_t* ids, int32_t capacity) override { return call (3, 18, properties, ids, capacity); }

    /** The native process procedure registered last, or null. */
    zu::aax::ProcPtr processProcedure() const noexcept { return m_process.load(); }

    /** The meter IDs the last AddMeters named. */
    std::vector<uint32_t> meterIds() const
    {
        const std::lock_guard<std::mutex> lock (m_metersLock);
        return m_meterIds;
    }

private:
    /* Pre-incremented, so the first issued id is 1. */
    std::atomic<uint32_t> m_lastProcId { 0 };
    std::atomic<zu::aax::ProcPtr> m_process { nullptr };
    mutable std::mutex m_metersLock;
    std::vector<uint32_t> m_meterIds;
};

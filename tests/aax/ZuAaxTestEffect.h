#pragma once

#include "AAX_CBinaryDisplayDelegate.h"
#include "AAX_CBinaryTaperDelegate.h"
#include "AAX_CEffectParameters.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CPacketHandler.h"
#include "AAX_CParameter.h"
#include "ZuAaxRef.h"

#include <functional>
#include <vector>

/** The smallest effect on the effect-parameters base, as a plug-in builds
    one in EffectInit: a master bypass (packets on field 3) and float
    parameters "Gain" (0.25) and "Trim" (0.5), unless a test gives its own
    parameters.

    Threads: as AAX_CEffectParameters.
*/
class ZuAaxTestEffect : public AAX_CEffectParameters
{
public:
    /** Field the bypass packets go to. */
    static constexpr int32_t bypassField = 3;

    using AAX_CEffectParameters::PacketDispatcher;
    using AAX_CEffectParameters::ParameterStore;

    /** Replaces the default parameters; runs inside EffectInit. */
    std::function<AAX_Result (ZuAaxTestEffect&)> m_effectInit;

    static AAX_IParameter* makeFloat (const char* id, float defaultValue, const char* name = nullptr)
    {
        return new AAX_CParameter<float> (id, AAX_CString (name != nullptr ? name : id), defaultValue, AAX_CLinearTaperDelegate<float, 0> (0.0f, 1.0f), AAX_CNumberDisplayDelegate<float, 3, 0>(), true);
    }

    static AAX_IParameter* makeBypass()
    {
        return new AAX_CParameter<bool> (masterBypassId, AAX_CString ("Master Bypass"), false, AAX_CBinaryTaperDelegate<bool>(), AAX_CBinaryDisplayDelegate<bool> ("bypass", "on"), true);
    }

    void addBypass()
    {
        ParameterStore().AddParameter (makeBypass());
        PacketDispatcher().RegisterPacket (masterBypassId, bypassField, AAX_CPacketHandler<AAX_CPacketDispatcher> (&PacketDispatcher(), &AAX_CPacketDispatcher::FillValuePacket));
    }

protected:
    AAX_Result EffectInit() override
    {
        if (m_effectInit)
            return m_effectInit (*this);

        addBypass();
        ParameterStore().AddParameter (makeFloat ("Gain", 0.25f));
        ParameterStore().AddParameter (makeFloat ("Trim", 0.5f));
        return AAX_SUCCESS;
    }
};

/** A new effect held by one reference, as the host holds it. */
inline ZuAaxRef<ZuAaxTestEffect> makeTestEffect()
{
    ZuAaxRef<ZuAaxTestEffect> effect;
    effect.assign (new ZuAaxTestEffect());
    return effect;
}

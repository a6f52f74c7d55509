// The routing parameter (which order the host's channels come in) and the
// timecode frame-rate type parameter.

#include "core/processor/ZuJuceProcessorBase.h"

#include "core/layouts/ChannelLayout.h"
#include "core/system/ZuHost.h"
#include "core/layouts/ZuRoutingLayouts.h"
#include "core/processor/ZuWrapperType.h"

namespace
{
// Routing layouts by number (see ZuRoutingLayouts).
enum
{
    routingFilm = 0,
    routingITU = 1,
    routingDTS = 2,
    routingDTS1 = 3,
    routingDTS2 = 4,
    routingSDDS1 = 7,
    routingNM = 9,
    routingLPX71 = 10,
    routingPT712 = 15,
    routingLR712 = 16,
    routingNM712 = 19,
    routingLPX712 = 20,
    routingPT714 = 24,
    routingLR714 = 25,
    routingLPX714 = 26,
    routingNM714 = 27,
    routingLCR = 37,
    routing31 = 38,
    routing40 = 39,
    routing50 = 41,
    routing70 = 46,
    routing702 = 48,
    routingStereo = 52,
    routingMono = 54
};

constexpr int hostLogic = 10;

bool isSteinbergHost (int hostType) { return hostType >= 25 && hostType <= 35; }

float choiceValue (int index) { return (float) juce::jmin (index, 1000) / 1000.0f; }
} // namespace

int ZuJuceProcessorBase::getHostTypeOnce()
{
    // Asking reads the file system: the constructor asks first, so the audio
    // thread (which may need a routing default) only ever reads the answer.
    static const int type = getHostType();
    return type;
}

int ZuJuceProcessorBase::resolveRoutingIndex (int index, int channels)
{
    if (channels == -1)
        channels = getNumChannels();

    if (index == routingLayoutAuto)
        return getDefaultRouting (channels);

    if (juce::isPositiveAndBelow (index, numRoutingLayouts) && routingLayoutChannelCount (index) == channels)
        return index;

    return getRememberedRouting (channels);
}

int ZuJuceProcessorBase::updateRouting (int channels)
{
    const int result = resolveRouting (channels);
    const int current = zuChoiceIndex (getParameterRecord (getRoutingId()).value);

    if (current != routingLayoutAuto && current != result)
        setParam (getRoutingId(), choiceValue (result), false);

    return result;
}

int ZuJuceProcessorBase::resolveRouting (int channels)
{
    return resolveRoutingIndex (zuChoiceIndex (getParameterRecord (getRoutingId()).value), channels);
}

int ZuJuceProcessorBase::getDefaultRoutingForCurrentChannels()
{
    return getDefaultRouting (getNumChannels());
}

int ZuJuceProcessorBase::getDefaultRouting (int channels)
{
    const int w = m_wrapperTypeNumber;
    const int host = getHostTypeOnce();
    const bool proTools = w == zu::wrapperTypeRTAS || w == zu::wrapperTypeAAX;

    switch (channels)
    {
        case 0:
        case 1:
            return routingMono;
        case 2:
            return routingStereo;
        case 3:
            return routingLCR;
        case 4:
            return routing40;
        case 5:
            return routing50;
        case 6:
            if (w == zu::wrapperTypeAU)
                return host == hostLogic ? routingDTS : routingITU;
            return proTools ? routingFilm : routingITU;
        case 7:
            return routing70;
        case 8:
            if (w == zu::wrapperTypeVST3)
                return vst3DeliveredRouting (8);
            if (w == zu::wrapperTypeVST)
                return routingNM;
            if (w == zu::wrapperTypeAU)
                return host == hostLogic ? routingLPX71 : routingDTS2;
            if (proTools)
            {
                auto* bus = getBus (true, 0);
                const bool sdds = bus != nullptr && ChannelLayout::fromAudioChannelSet (bus->getCurrentLayout()) == layout71SDDS();
                return sdds ? routingSDDS1 : routingDTS1;
            }
            return routingDTS1;
        case 9:
            return routing702;
        case 10:
            if (w == zu::wrapperTypeVST3)
                return vst3DeliveredRouting (10);
            if (w == zu::wrapperTypeAU)
                return host == hostLogic ? routingLPX712 : routingLR712;
            if (proTools)
                return routingPT712;
            return routingLR712;
        case 11:
        case 12:
            if (w == zu::wrapperTypeVST3)
                return isSteinbergHost (host) ? routingNM714 : routingLR714;
            if (w == zu::wrapperTypeAU)
                return host == hostLogic ? routingLPX714 : routingLR714;
            if (proTools)
                return routingPT714;
            return routingLR714;
        default:
            return routingLayoutUnset;
    }
}

int ZuJuceProcessorBase::vst3DeliveredRouting (int channels)
{
    // JUCE's VST3 wrapper hands every host arrangement over in its own
    // ascending channel-type order: a host's 7.1 (L R C Lfe Ls Rs Sl Sr)
    // arrives as L R C Lfe Sl Sr Ls Rs, whatever the host. The default must
    // describe that order, or every channel would carry another speaker's name.
    // (7.1.4 arrives as L R C Lfe Sl Sr Tfl Tfr Trl Trr Ls Rs, an order no
    // routing layout has; 11 and 12 channels keep the usual defaults.)
    return channels == 8 ? routingDTS2 : routingLR712;
}

int ZuJuceProcessorBase::getRememberedRouting (int channels)
{
    auto remembered = [this] (int id, int wantedChannels, bool refuseUnset) -> int {
        const int index = zuChoiceIndex (getParameterRecord (id).value);
        if (index == routingLayoutAuto || (refuseUnset && index == routingLayoutUnset))
            return -1;
        return juce::isPositiveAndBelow (index, numRoutingLayouts) && routingLayoutChannelCount (index) == wantedChannels ? index : -1;
    };

    // Where nothing fitting is remembered, the defaults apply, with two
    // differences: 3.1 for four channels, and no host rule for VST3 on 11 and 12.
    switch (channels)
    {
        case 0:
            return routingLayoutUnset;
        case 4:
            return routing31;
        case 6:
            if (const int r = remembered (getRoutingDefaultId(), 6, false); r >= 0)
                return r;
            break;
        case 8:
            if (const int r = remembered (getRoutingDefault71Id(), 8, false); r >= 0)
                return r;
            break;
        case 10:
            if (const int r = remembered (getRoutingDefault712Id(), 10, true); r >= 0)
                return r;
            break;
        case 11:
        case 12:
            if (m_wrapperTypeNumber == zu::wrapperTypeVST3)
                return routingLR714;
            break;
        default:
            break;
    }

    return getDefaultRouting (channels);
}

//==============================================================================
int ZuJuceProcessorBase::getTimecodeFrameRateType()
{
    const int type = zuChoiceIndex (getParameterRecord (getTimecodeFramerateId()).value);
    if (type <= 17)
        return type;

    const int fallback = zuChoiceIndex (getParameterRecord (getTimecodeFramerateDefaultId()).value);
    const int repaired = fallback < 18 ? fallback : 6;
    setParam (getTimecodeFramerateId(), choiceValue (repaired), false);
    return repaired;
}

void ZuJuceProcessorBase::setTimecodeFrameRateType (int type)
{
    setParam (getTimecodeFramerateId(), choiceValue (type), false);
}

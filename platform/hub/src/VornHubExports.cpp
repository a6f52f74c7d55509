// The library's C entry points. Which ones a build exports is chosen by the
// build (see the CMakeLists.txt beside this folder): the installable library
// has exactly the four of the interface; the test builds add the test-only ones
// and leave out some to imitate an old hub (no version, sample-rate or
// partial-pulls entry) or a broken one (no connect entry).

#include "VornHub.h"

#include <vorncom/VornComTesting.h>

#include <type_traits>

#define VORNCOM_EXPORT extern "C" __attribute__ ((visibility ("default")))

using vorncom::hub::Hub;

#if ! VORNCOM_WITHOUT_CONNECT
VORNCOM_EXPORT void VornComManagerConnect2 (vorncom::IVorn* instance, int32_t channels)
{
    try
    {
        Hub::get().connect (instance, channels);
    }
    catch (...)
    {
        // Nothing may cross into the plug-in: the instance simply stays unconnected.
    }
}
static_assert (std::is_same_v<decltype (&VornComManagerConnect2), vorncom::ConnectFunction>);
#endif

#if ! VORNCOM_WITHOUT_VERSION
VORNCOM_EXPORT void VornComManagerVersion (vorncom::IVorn*, int32_t* major, int32_t* minor)
{
    if (major != nullptr)
        *major = 2;
    if (minor != nullptr)
        *minor = 0;
}
static_assert (std::is_same_v<decltype (&VornComManagerVersion), vorncom::VersionFunction>);

// Came after the version entry: the old-hub build lacks both.
VORNCOM_EXPORT void VornComManagerSampleRate (vorncom::IVorn* instance, double sampleRate)
{
    Hub::get().setSampleRate (instance, sampleRate);
}
static_assert (std::is_same_v<decltype (&VornComManagerSampleRate), vorncom::SampleRateFunction>);

// Came after the sample-rate entry. Every pull of this hub skips a null destination channel.
VORNCOM_EXPORT int32_t VornComManagerPartialPulls (vorncom::IVorn*)
{
    return 1;
}
static_assert (std::is_same_v<decltype (&VornComManagerPartialPulls), vorncom::PartialPullsFunction>);
#endif

//==============================================================================
#if VORNCOM_TEST_EXPORTS

VORNCOM_EXPORT int32_t VornComTestSetTestState (int32_t id, int32_t state)
{
    return Hub::get().setTestState (id, state) ? 1 : 0;
}

VORNCOM_EXPORT int32_t VornComTestGetChannelCount (int32_t id) { return Hub::get().getChannelCount (id); }
VORNCOM_EXPORT int32_t VornComTestGetBlockSize (int32_t id) { return Hub::get().getBlockSize (id); }
VORNCOM_EXPORT int32_t VornComTestGetStopCount (int32_t id) { return Hub::get().getStopCount (id); }

VORNCOM_EXPORT int32_t VornComTestGetLinks (int32_t id, int32_t* ids, int32_t capacity)
{
    return Hub::get().copyLinks (id, ids, capacity);
}

VORNCOM_EXPORT int32_t VornComTestGetConnectionCount() { return Hub::get().getNumConnections(); }

// The declarations in VornComTesting.h must match these definitions.
static_assert (std::is_same_v<decltype (&VornComTestSetTestState), vorncom::testing::SetTestStateFunction>);
static_assert (std::is_same_v<decltype (&VornComTestGetChannelCount), vorncom::testing::GetChannelCountFunction>);
static_assert (std::is_same_v<decltype (&VornComTestGetLinks), vorncom::testing::GetLinksFunction>);
static_assert (std::is_same_v<decltype (&VornComTestGetConnectionCount), vorncom::testing::GetConnectionCountFunction>);

#endif

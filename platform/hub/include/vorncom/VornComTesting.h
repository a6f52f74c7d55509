#pragma once

#include <cstdint>

/** TEST ONLY: extra C entry points of the test builds of the stand-in hub
    library. The installable library does not export them.

    Tests look them up by name in the same loaded library that the client uses
    (open the same path again) to drive and inspect the hub from outside the
    hub object's interface. Ids the hub does not know give -1 (or 0 for the
    state setter).
*/
namespace vorncom::testing
{

/** Writes a test-signal state (100..105 only) into the instance's test state field; 1 when written. */
constexpr const char* setTestStateEntryName = "VornComTestSetTestState";
using SetTestStateFunction = int32_t (*) (int32_t id, int32_t state);

/** The connection's current channel count. */
constexpr const char* getChannelCountEntryName = "VornComTestGetChannelCount";
using GetChannelCountFunction = int32_t (*) (int32_t id);

/** The block size last set for the connection (0 until set). */
constexpr const char* getBlockSizeEntryName = "VornComTestGetBlockSize";
using GetBlockSizeFunction = int32_t (*) (int32_t id);

/** How often transportStopped was called for the connection. */
constexpr const char* getStopCountEntryName = "VornComTestGetStopCount";
using GetStopCountFunction = int32_t (*) (int32_t id);

/** Copies up to capacity linked ids into ids; returns how many it copied. */
constexpr const char* getLinksEntryName = "VornComTestGetLinks";
using GetLinksFunction = int32_t (*) (int32_t id, int32_t* ids, int32_t capacity);

/** How many connections are live. */
constexpr const char* getConnectionCountEntryName = "VornComTestGetConnectionCount";
using GetConnectionCountFunction = int32_t (*)();

} // namespace vorncom::testing

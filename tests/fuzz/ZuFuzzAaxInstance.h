#pragma once

#include "ZuAaxInstanceState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zu::fuzz
{

/** A live AAX instance of each bundle, loaded as a host loads it (dlopen,
    the ACF entry points, registration, one initialised instance on a
    stand-in host of its own), fed untrusted chunks.

    An input is one call: byte 0 chooses the bundle (bit 3: Brixel64, else
    Pivlo64), the entry (bit 2: CompareChunk, else SetChunk) and the chunk
    (bits 0-1: 'elck', 'juce', 'elck' in a record marked 'juce', an ID of
    neither); bytes 1-4 a signed size: negative, the record's size field as
    it is; otherwise how many bytes to cut from the end of the data. The
    rest is the record's data, in a record of exactly that many bytes.

    Threads: the thread that made it (the bundles' JUCE message thread).
*/
class AaxInstanceFuzzer
{
public:
    AaxInstanceFuzzer (const std::string& pivloLibrary, const std::string& brixelLibrary);
    ~AaxInstanceFuzzer();

    AaxInstanceFuzzer (const AaxInstanceFuzzer&) = delete;
    AaxInstanceFuzzer& operator= (const AaxInstanceFuzzer&) = delete;

    /** Why the instances could not be made, or "". */
    const std::string& error() const noexcept { return m_error; }

    /** Runs one input. @returns "" or the invariant it broke: an answer
        outside the codes a chunk entry gives, a comparison or a refused
        restore that changed what the host sees (values, 'elck' or 'juce'
        chunk), a value outside 0..1 (not a number included), a state that
        can no longer be read, or, after a restore the instance took, its
        own chunks that it does not take back whole. The next input starts
        from the state this one left. Reads or writes past the record are
        the sanitizers' to catch. */
    std::string check (const std::uint8_t* data, std::size_t size);

    /** Whether the last input was a restore that the instance took. */
    bool lastWasTaken() const noexcept { return m_lastWasTaken; }

private:
    struct Live;
    std::string restoresItsOwnChunks (Live& live, const zu::aax_host::InstanceState& state);

    std::unique_ptr<Live> m_pivlo, m_brixel;
    std::string m_error;
    bool m_lastWasTaken = false;
};

} // namespace zu::fuzz

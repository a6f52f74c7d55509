#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zu::test
{

/** A multichannel block with the channel-pointer array the hub takes. */
struct AudioBlock
{
    AudioBlock (int numChannels, int numSamples, float fill = 0.0f)
        : data ((std::size_t) numChannels, std::vector<float> ((std::size_t) numSamples, fill))
    {
        for (auto& channel : data)
            pointers.push_back (channel.data());
    }

    float* const* write() { return pointers.data(); }
    const float* const* read() const { return pointers.data(); }
    float& at (int channel, int sample) { return data[(std::size_t) channel][(std::size_t) sample]; }

    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

/** A sample value that says where it came from: exact in float for |stamp| < 100000. */
inline float stampedSample (int64_t stamp, int channel)
{
    return (float) (channel * 100000 + (int) (stamp % 100000)) + 0.5f;
}

/** A block whose sample i of channel c is stampedSample (first + i, c). */
inline AudioBlock stampedBlock (int numChannels, int numSamples, int64_t first)
{
    AudioBlock block (numChannels, numSamples);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            block.at (c, i) = stampedSample (first + i, c);
    return block;
}

} // namespace zu::test

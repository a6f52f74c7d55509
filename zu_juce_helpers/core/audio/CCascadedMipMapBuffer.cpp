/*
 * The destructor frees every level buffer and the further buffer, and zeroes both sizes.
 */
#include "core/audio/CCascadedMipMapBuffer.h"

CCascadedMipMapBuffer::~CCascadedMipMapBuffer()
{
    m_levels.clear();
    m_further.free();
    m_numLevels = 0;
    m_furtherSize = 0;
}

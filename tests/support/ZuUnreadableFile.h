#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zu::test
{

/** Makes a file unreadable for one scope, also when the tests run as root:
    its mode becomes 000 and, for root, this thread's effective set loses
    the two capabilities that let root read any file (CAP_DAC_OVERRIDE,
    CAP_DAC_READ_SEARCH). Both come back at the end of the scope. Check
    isUnreadable() before relying on it: a test never passes because the
    file could be read after all.

    Threads: the test's thread, which must be the thread that reads the file
    (capabilities belong to a thread). */
class ScopedUnreadableFile
{
public:
    explicit ScopedUnreadableFile (const juce::File& file)
        : m_file (file)
    {
        m_path = file.getFullPathName().toStdString();
        m_madeUnreadable = ::chmod (m_path.c_str(), 0) == 0;
        if (::geteuid() == 0 && readCapabilities())
        {
            m_dropped = m_capabilities[0];
            m_dropped.effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            m_capabilitiesDropped = writeCapabilities (m_dropped);
        }
    }

    ~ScopedUnreadableFile()
    {
        if (m_capabilitiesDropped)
            writeCapabilities (m_capabilities[0]);
        if (m_madeUnreadable)
            ::chmod (m_path.c_str(), 0644);
    }

    ScopedUnreadableFile (const ScopedUnreadableFile&) = delete;
    ScopedUnreadableFile& operator= (const ScopedUnreadableFile&) = delete;

    /** True when this thread cannot open the file for reading now. */
    bool isUnreadable() const { return m_madeUnreadable && juce::FileInputStream (m_file).failedToOpen(); }

private:
    bool readCapabilities()
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        return ::syscall (SYS_capget, &header, m_capabilities) == 0;
    }

    bool writeCapabilities (const __user_cap_data_struct& first)
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
        __user_cap_data_struct data[2] = { first, m_capabilities[1] };
        return ::syscall (SYS_capset, &header, data) == 0;
    }

    juce::File m_file;
    std::string m_path;
    bool m_madeUnreadable = false;
    bool m_capabilitiesDropped = false;
    __user_cap_data_struct m_capabilities[2] {};
    __user_cap_data_struct m_dropped {};
};

} // namespace zu::test

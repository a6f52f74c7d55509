#pragma once

#include "gui/opengl/ZuOglDriverProbe.h"

#include <atomic>
#include <vector>

namespace zu::test
{

/** A driver probe that answers from a script, one answer per probe, the last
    one again once the script is used up, and counts what it was asked. It is
    every GL root's probe while it lives.

    Threads: the message thread (as every probe). */
class ScriptedDriverProbe final : public ZuOglDriverProbe
{
public:
    explicit ScriptedDriverProbe (std::vector<Result> script)
        : m_script (std::move (script)),
          m_previous (ZuOglDriverProbe::setOverride (this))
    {
    }

    ~ScriptedDriverProbe() override { ZuOglDriverProbe::setOverride (m_previous); }

    static Result usable() { return { true, {} }; }
    static Result broken (const juce::String& why) { return { false, why }; }

    Result probe() override
    {
        const auto index = (size_t) m_probes++;
        return m_script.empty() ? usable() : m_script[juce::jmin (index, m_script.size() - 1)];
    }

    void release() override { ++m_releases; }

    int getNumProbes() const noexcept { return m_probes; }
    int getNumReleases() const noexcept { return m_releases; }

private:
    std::vector<Result> m_script;
    ZuOglDriverProbe* m_previous;
    std::atomic<int> m_probes { 0 }, m_releases { 0 };
};

} // namespace zu::test

#include "ZuFuzzStateBlob.h"

#include "ZuTestProcessor.h"

#include <climits>

namespace zu::fuzz
{
namespace
{
/** Counts the refusals and keeps the log quiet. */
struct ErrorCounter : juce::Logger
{
    ErrorCounter() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~ErrorCounter() override { juce::Logger::setCurrentLogger (previous); }
    void logMessage (const juce::String& message) override { errors += message.startsWith ("ERROR: ") ? 1 : 0; }

    juce::Logger* previous;
    int errors = 0;
};

/** Keeps the newer-version warning away from the message box. */
struct SilentWarning
{
    SilentWarning()
    {
        previous = ZuJuceProcessorBase::setNewerVersionWarningHandler ([] (const juce::String&, const juce::String&) {});
    }
    ~SilentWarning() { ZuJuceProcessorBase::setNewerVersionWarningHandler (std::move (previous)); }

    ZuJuceProcessorBase::NewerVersionWarningHandler previous;
};

std::unique_ptr<ZuTestProcessor> makeStartedProcessor()
{
    auto processor = std::make_unique<ZuTestProcessor>();
    processor->timerCallback();
    return processor;
}

std::string stateOf (ZuJuceProcessorBase& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

void load (ZuJuceProcessorBase& processor, const std::string& state)
{
    processor.setStateInformation (state.data(), (int) state.size());
}

/** A state that sets everything a state can set, the kept previous block
    included (as an empty one), so loading it puts a processor back. */
std::string makeBaseline()
{
    auto processor = makeStartedProcessor();
    processor->setParam (5, 0.75f);
    processor->changeProgramName (0, "baseline");

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    auto tree = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    jassert (tree != nullptr);
    tree->setAttribute ("LOADEDFROMPREV", juce::MemoryBlock().toBase64Encoding());

    const auto text = tree->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
    std::string blob ("VC2!");
    for (int shift = 0; shift < 32; shift += 8)
        blob += (char) ((text.size() >> shift) & 0xff);
    return blob + text + '\0';
}
} // namespace

StateBlobChecker::StateBlobChecker()
    : m_first (makeStartedProcessor()),
      m_second (makeStartedProcessor()),
      m_baseline (makeBaseline())
{
}

StateBlobChecker::~StateBlobChecker() = default;

std::string StateBlobChecker::check (const std::uint8_t* data, std::size_t size)
{
    if (size > (std::size_t) INT_MAX)
        return {};

    const SilentWarning silentWarning;
    const ErrorCounter log;

    load (*m_first, m_baseline);
    if (log.errors > 0)
        return "the baseline state is refused";

    const auto before = stateOf (*m_first);
    m_first->setStateInformation (data, (int) size);
    const auto after = stateOf (*m_first);

    if (log.errors > 0)
        return after == before ? std::string() : "a refused state changed the processor";

    for (int slot = 0; slot < ZuJuceProcessorBase::numProgramSlots; ++slot)
    {
        for (int id = 0; id < m_first->getNumNormalParameters(); ++id)
        {
            const float value = m_first->getProgramSlot (slot)[id].value;
            if (! (value >= 0.0f && value <= 1.0f))
                return "program " + std::to_string (slot) + " holds " + std::to_string (value) + " for parameter " + std::to_string (id);
        }
    }

    load (*m_second, m_baseline);
    load (*m_second, after);
    if (log.errors > 0)
        return "a saved state is refused";
    if (stateOf (*m_second) != after)
        return "a loaded state does not save back unchanged";

    return {};
}

} // namespace zu::fuzz

/*
 * Gives GL components their frame drawing and lifetime bookkeeping. A process-wide atomic counts
 * live instances, so that the last destructor can delete the display updater. renderGL walks the
 * subtree depth first, each level translated by its position, and contextClosing releases the GL
 * resources of a component and its direct GL children. A helper draws a pulsing placeholder frame.
 */
#include "gui/opengl/ZuOglChildComponent.h"

#include "gui/displays/DisplayUpdater.h"
#include "gui/opengl/ZuOglComponent.h"

namespace
{
std::atomic<int> liveCount { 0 };
}

ZuOglChildComponent::ZuOglChildComponent (const juce::String& name)
{
    setName (name);
    liveCount.fetch_add (1, std::memory_order_relaxed);
}

ZuOglChildComponent::~ZuOglChildComponent()
{
    // The last child component of the process takes the display updater
    // with it, under the lock that serialises the updater's creation.
    const juce::ScopedLock lock (DisplayUpdater::getGlobalLock());
    // fetch_sub returns the count before decrementing, so only the instance that sees 1 deletes
    // the updater.
    if (liveCount.fetch_sub (1, std::memory_order_acq_rel) == 1)
        DisplayUpdater::deleteInstance();
}

int ZuOglChildComponent::getLiveCount() noexcept
{
    return liveCount.load (std::memory_order_relaxed);
}

void ZuOglChildComponent::renderGL (juce::uint32 elapsedMs)
{
    auto* root = getRoot();
    if (root == nullptr)
        return;

    root->resetRenderState();

    auto& gl = ZuOglFunctions::current();
    gl.glPushMatrix();
    // Translations nest: a child at (5, 5) inside a parent at (10, 20) draws at (15, 25) from the
    // root's origin.
    gl.glTranslatef ((float) getX(), (float) getY(), 0.0f);

    if (isVisible())
    {
        setInRender (true);
        paintGL (elapsedMs);
        setInRender (false);

        // Children that are not ZuOglChildComponent are skipped, and so is everything below them.
        for (auto* child : getChildren())
            if (child->isVisible())
                if (auto* glChild = dynamic_cast<ZuOglChildComponent*> (child))
                    glChild->renderGL (elapsedMs);

        setInRender (true);
        paintOverChildrenGL (elapsedMs);
        setInRender (false);
    }

    gl.glPopMatrix();
}

void ZuOglChildComponent::contextClosing()
{
    if (getRoot() == nullptr)
        return;

    releaseGL();
    for (auto* child : getChildren())
        if (auto* glChild = dynamic_cast<ZuOglChildComponent*> (child))
            glChild->releaseGL();
}

void ZuOglChildComponent::paintGL (juce::uint32) {}

void ZuOglChildComponent::paintOverChildrenGL (juce::uint32) {}

void ZuOglChildComponent::releaseGL() {}

juce::String ZuOglChildComponent::getTypeName() const
{
    return "TYPE NAME NOT SET";
}

void drawControlDebugFrame (ZuOglChildComponent& component)
{
    const auto* root = component.getRoot();
    const auto& clock = root != nullptr ? root->getClock() : ZuClock::getDefault();

    const auto bounds = component.getLocalBounds();
    component.setColour (0xC8FF80FF);
    component.drawRect (bounds);

    // A phase of the component's own (its address), one pulse a second.
    auto phase = (float) (reinterpret_cast<juce::pointer_sized_uint> (&component) & 0xFF) / 255.0f
                 + (float) ((juce::int64) clock.getMilliseconds() % 1000) * 0.001f;
    if (phase > 1.0f)
        phase -= 1.0f;

    // Phase 0.202 gives (0.101 + 0.25) × 255 = 89.5, truncated to 89. A phase from 0 to 1 keeps
    // the level between 63 and 191.
    const auto level = (juce::uint32) ((phase * 0.5f + 0.25f) * 255.0f);
    const auto fill = (50u << 24) | (level << 16) | level;
    component.fillRect (bounds.reduced (1), fill); // reduced() keeps sizes at 0 or above
}
